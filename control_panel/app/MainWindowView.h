#pragma once
// The live link's view of the main window, on the GUI thread: every operation goes to the control with
// that number (labels, bars, lamps, speed buttons, alarm list, heating graph, activity picture, power
// labels, buttons) and to the window itself. The controls are looked up once, after the window has
// built them (bind), so applying a poll cycle searches nothing.

#include "session/IPanelView.h"

#include <QHash>

class QDialog;
class QWidget;

class MainWindowView : public IPanelView {
public:
    explicit MainWindowView(QDialog& window) : window_(window) {}

    // Finds every numbered control of the window; call once the controls exist.
    void bind();

    void setText(int control, const QString& text) override;
    void setBarPos(int control, int position) override;
    void setBarRange(int control, int fullScale) override;
    void setBarMarks(int control, int upper, int lower) override;
    void setLamp(int control, bool on) override;
    void setSpeed(MotorSpeed speed) override;
    void setHeating(std::uint32_t value) override;
    void setHeatingScroll(bool on) override;
    void setPower(const MeasureDecoding::Power& power) override;
    void insertAlarmRow(const AlarmRow& row) override;
    void deleteAlarmRows(const QString& number) override;
    void deleteAllAlarmRows() override;
    void setActivity(LinkActivity activity) override;
    void setTitle(const QString& title) override;
    void setShown(int control, bool shown) override;
    void setEnabled(int control, bool enabled) override;
    void setWindowEnabled(bool enabled) override;
    void closeWindow() override;

private:
    template <typename Widget> Widget* control(int id) const { return qobject_cast<Widget*>(controls_.value(id)); }

    QDialog& window_;
    QHash<int, QWidget*> controls_;
};
