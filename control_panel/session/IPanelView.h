#pragma once
// What the live link shows in the main window, by control number. The window implements it on the GUI
// thread; the link logic knows no widgets.

#include "live/MeasureDecoding.h"

#include <QString>
#include <cstdint>

// One row of the alarm list: number, name, code, value and the time it was added.
struct AlarmRow {
    QString number;
    QString name;
    QString code;
    QString value;
    QString time;

    bool operator==(const AlarmRow&) const = default;
};

enum class MotorSpeed { None, Low, High };
enum class LinkActivity { Disconnected, Working, Failing };

class IPanelView {
public:
    virtual ~IPanelView() = default;

    // Labels and button captions.
    virtual void setText(int control, const QString& text) = 0;
    // Bars: position, full scale, and the upper and lower marks (0 meaning none).
    virtual void setBarPos(int control, int position) = 0;
    virtual void setBarRange(int control, int fullScale) = 0;
    virtual void setBarMarks(int control, int upper, int lower) = 0;
    virtual void setLamp(int control, bool on) = 0;
    virtual void setSpeed(MotorSpeed speed) = 0;
    // The heating graph: its current point for the heating value V (1100000 = 100 %), and its scrolling.
    virtual void setHeating(std::uint32_t value) = 0;
    virtual void setHeatingScroll(bool on) = 0;
    // The latest power computation (firmware 25 and later); the power selectors show from it.
    virtual void setPower(const MeasureDecoding::Power& power) = 0;
    // The alarm list: a row on top; every row whose number is `number`; all rows.
    virtual void insertAlarmRow(const AlarmRow& row) = 0;
    virtual void deleteAlarmRows(const QString& number) = 0;
    virtual void deleteAllAlarmRows() = 0;
    virtual void setActivity(LinkActivity activity) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setShown(int control, bool shown) = 0;
    virtual void setEnabled(int control, bool enabled) = 0;
    // The whole window (disabled during a relay restart) and its end (the fatal path of connecting).
    virtual void setWindowEnabled(bool enabled) = 0;
    virtual void closeWindow() = 0;
};
