// The main window repaints only what changed: every operation of its view given what the window already shows
// paints nothing, a change paints the control it names and nothing outside it, a power choice made with the
// wheel shows with the next computation in its own label alone, and the one-second tick of a disconnected
// window paints the clock alone.
#include "MainWindowFixture.h"
#include "RealInput.h"
#include "app/DialogUnits.h"
#include "app/PowerSelection.h"
#include "resources/PanelStrings.h"
#include "widgets/tests/PaintRecorder.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace MainWindowControl;

MeasureDecoding::Power somePower() {
    return MeasureDecoding::power({100, 120, 140}, {220, 221, 222}, {800, 850, 900});
}

struct Operation {
    const char* what;
    std::function<void(IPanelView&)> apply;
    // The controls it changes the first time, when it changes any.
    std::vector<int> changed;
    // Whether it shows the same again when given the same (a new alarm row is another row).
    bool repeatable = true;
};

const Operation kOperations[] = {
    {"value label", [](IPanelView& v) { v.setText(phaseCurrent1, QStringLiteral("12.3 А")); }, {phaseCurrent1}},
    {"bar position", [](IPanelView& v) { v.setBarPos(phaseCurrentBar1, 1234); }, {phaseCurrentBar1}},
    {"bar scale", [](IPanelView& v) { v.setBarRange(phaseCurrentBar2, 3000); }, {phaseCurrentBar2}},
    {"bar marks", [](IPanelView& v) { v.setBarMarks(lineVoltageBar1, 400, 120); }, {lineVoltageBar1}},
    {"lamp", [](IPanelView& v) { v.setLamp(motorRelayLamp, true); }, {motorRelayLamp}},
    {"speed", [](IPanelView& v) { v.setSpeed(MotorSpeed::High); }, {highSpeed}},
    {"activity", [](IPanelView& v) { v.setActivity(LinkActivity::Working); }, {activity}},
    {"power", [](IPanelView& v) { v.setPower(somePower()); }, {power1, power2, power3}},
    {"alarm row", [](IPanelView& v) { v.insertAlarmRow({"1", "максимальный ток фазы", "Ai^", "12.3 А", "12:00:00"}); },
     {alarmList}, false},
    {"alarm rows of a number", [](IPanelView& v) { v.deleteAlarmRows("7"); }, {}},
    {"every alarm row", [](IPanelView& v) { v.deleteAllAlarmRows(); }, {alarmList}},
    {"heating point", [](IPanelView& v) { v.setHeating(550000); }, {}}, // shows with the chart's next step
    {"heating stopped", [](IPanelView& v) { v.setHeatingScroll(false); }, {}},
    {"shown", [](IPanelView& v) { v.setShown(alarmReset, false); }, {}},
    {"enabled", [](IPanelView& v) { v.setEnabled(deviceRestart, false); }, {}},
    {"title", [](IPanelView& v) { v.setTitle(PanelText::mainCaption); }, {}},
};

class MainWindowRepaint : public MainWindowTest {
protected:
    void SetUp() override {
        openWindow();
        // The whole content in view: a control scrolled out of it paints nothing whatever it is given.
        window->resize(DialogUnits::toPixels(CCPL_VKP417Dlg::kDesignedUnits) + QSize(2, 2));
        ASSERT_TRUE(waitFor([&] { return window->isVisible() && window->windowHandle()->isExposed(); }));
        auto* area = window->findChild<QScrollArea*>();
        ASSERT_EQ(area->verticalScrollBar()->maximum(), 0);
        ASSERT_EQ(area->horizontalScrollBar()->maximum(), 0);
        // The sentinel in the margin above the first group box.
        recorder = std::make_unique<PaintRecorder>(*window, *window->content(), QRect(0, 0, 6, 6));
        settle();
    }

    void settle() { recorder->settle(); }
    QRect area(int id) const { return QRect(control(id)->mapTo(window.get(), QPoint()), control(id)->size()); }
    // What painted beside the clock, which the one-second tick changes.
    QRegion painted() const { return recorder->paintedBesides({control(MainWindowControl::clock)}); }

    std::unique_ptr<PaintRecorder> recorder;
};

TEST_F(MainWindowRepaint, AChangePaintsItsControlAloneAndTheSameAgainNothing) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.what);
        op.apply(window->view());
        settle();
        QRegion controls;
        for (int id : op.changed)
            controls += area(id);
        EXPECT_EQ(painted().isEmpty(), op.changed.empty());
        EXPECT_TRUE((painted() - controls).isEmpty()) << "painted outside the control";
        if (!op.repeatable)
            continue;
        op.apply(window->view());
        settle();
        EXPECT_TRUE(painted().isEmpty()) << "the same again";
    }
}

// A choice turned with the wheel shows with the next power computation, in its own label.
TEST_F(MainWindowRepaint, APowerChoiceShowsInItsOwnLabelAlone) {
    auto* selector = control<QComboBox>(powerSelector2);
    selector->setCurrentIndex(0); // whatever an earlier window stored
    window->view().setPower(somePower());
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    selector->setFocus(Qt::TabFocusReason);
    RealInput::wheel(*selector, -1);
    ASSERT_EQ(selector->currentIndex(), 1);
    settle();
    window->view().setPower(somePower());
    settle();
    EXPECT_EQ(text(power2), PowerSelection::text(somePower(), 1));
    EXPECT_FALSE(painted().isEmpty());
    EXPECT_TRUE((painted() - area(power2)).isEmpty());
}

// Disconnected, the tick changes the clock and nothing else: the lamp's blink timer, the notification
// icon and the connection clock paint nothing.
TEST_F(MainWindowRepaint, TheTickOfADisconnectedWindowPaintsTheClockAlone) {
    const QString shown = text(MainWindowControl::clock);
    ASSERT_TRUE(waitFor([&] { return text(MainWindowControl::clock) != shown; }, 3000));
    recorder->paintPass();
    EXPECT_FALSE(recorder->paintedBy(*control(MainWindowControl::clock)).isEmpty());
    EXPECT_TRUE(painted().isEmpty());
}

} // namespace
