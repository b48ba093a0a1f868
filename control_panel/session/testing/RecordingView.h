/*
 * Implements the view interface by storing what each call sets, so that a test can drive a
 * presenter and then read the public fields. Per-control state sits in maps keyed by control id,
 * where a control that was never set has no entry. The drawing calls also raise a shared counter.
 */
#pragma once
// The main window as the tests see it: the last state of every control the live link has set.

#include "session/IPanelView.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class RecordingView : public IPanelView {
public:
    struct Marks {
        int upper;
        int lower;
        bool operator==(const Marks&) const = default;
    };

    std::map<int, QString> texts;
    std::map<int, int> barPos, barRange;
    std::map<int, Marks> barMarks;
    std::map<int, bool> lamps, shown, enabled;
    // None is neither of the two speeds the presenter sets, so a test can tell that no speed was
    // shown.
    MotorSpeed speed = MotorSpeed::None;
    std::uint32_t heating = 0;
    bool heatingScroll = false;
    std::optional<MeasureDecoding::Power> power;
    std::vector<AlarmRow> rows; // top first
    LinkActivity activity = LinkActivity::Disconnected;
    QString title;
    bool windowEnabled = true;
    int closed = 0;
    // Counts calls, not changes: setting the same text twice adds two. Activity, title, heating
    // scroll, visibility, enabling and closing are not counted.
    int updates = 0;
    // Sees every text as it is set, before it replaces the one shown.
    std::function<void(int control, const QString& text)> onText;

    // Looks the control up without adding an entry; one that was never set gives an empty string.
    QString text(int control) const { return texts.count(control) ? texts.at(control) : QString(); }
    QStringList rowNumbers() const {
        QStringList numbers;
        for (const AlarmRow& row : rows)
            numbers << row.number;
        return numbers;
    }

    void setText(int control, const QString& text) override {
        ++updates;
        if (onText)
            onText(control, text);
        texts[control] = text;
    }
    void setBarPos(int control, int position) override { ++updates, barPos[control] = position; }
    void setBarRange(int control, int fullScale) override { ++updates, barRange[control] = fullScale; }
    void setBarMarks(int control, int upper, int lower) override { ++updates, barMarks[control] = {upper, lower}; }
    void setLamp(int control, bool on) override { ++updates, lamps[control] = on; }
    void setSpeed(MotorSpeed value) override { ++updates, speed = value; }
    void setHeating(std::uint32_t value) override { ++updates, heating = value; }
    void setHeatingScroll(bool on) override { heatingScroll = on; }
    void setPower(const MeasureDecoding::Power& value) override { ++updates, power = value; }
    // Inserting at the front keeps the newest row first: 17 followed by 21 reads as 21, 17.
    void insertAlarmRow(const AlarmRow& row) override { ++updates, rows.insert(rows.begin(), row); }
    void deleteAlarmRows(const QString& number) override {
        ++updates;
        // Removes every row with this number; without a match the list stays as it is, yet the
        // call still counts as an update.
        std::erase_if(rows, [&](const AlarmRow& row) { return row.number == number; });
    }
    void deleteAllAlarmRows() override { ++updates, rows.clear(); }
    void setActivity(LinkActivity value) override { activity = value; }
    void setTitle(const QString& value) override { title = value; }
    void setShown(int control, bool value) override { shown[control] = value; }
    void setEnabled(int control, bool value) override { enabled[control] = value; }
    void setWindowEnabled(bool value) override { windowEnabled = value; }
    void closeWindow() override { ++closed; }
};
