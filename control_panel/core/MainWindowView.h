#pragma once
// The live link's view of the main window: finds each control by its number among the window's
// children. Texts, visibility and enabling reach any numbered label or button; the measurement controls
// (bars, lamps, speed buttons, alarm list, heating graph, activity picture) are added with the window's
// measurement groups, and their updates go nowhere until then.

#include "IPanelView.h"

class QDialog;

class MainWindowView : public IPanelView {
public:
    explicit MainWindowView(QDialog& window) : window_(window) {}

    void setText(int control, const QString& text) override;
    void setBarPos(int, int) override {}
    void setBarRange(int, int) override {}
    void setBarMarks(int, int, int) override {}
    void setLamp(int, bool) override {}
    void setSpeed(MotorSpeed) override {}
    void setHeating(std::uint32_t) override {}
    void setHeatingScroll(bool) override {}
    void insertAlarmRow(const AlarmRow&) override {}
    void deleteAlarmRows(const QString&) override {}
    void deleteAllAlarmRows() override {}
    void setActivity(LinkActivity) override {}
    void setTitle(const QString& title) override;
    void setShown(int control, bool shown) override;
    void setEnabled(int control, bool enabled) override;
    void setWindowEnabled(bool enabled) override;
    void closeWindow() override;

private:
    QDialog& window_;
};
