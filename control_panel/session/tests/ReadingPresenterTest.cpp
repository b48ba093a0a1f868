// The main window driven by the relay's readings: whole after a connect or a reset, otherwise exactly what
// changed, in the texts and formats of the window.
#include "session/MainWindowControls.h"
#include "session/ReadingPresenter.h"
#include "RecordingView.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using namespace MainWindowControl;

// Every call the presenter makes, in order, as text.
class CallLog : public IPanelView {
public:
    // Kept in call order, so a comparison checks the order and the absence of extra calls as well
    // as the contents.
    QStringList calls;

    void setText(int control, const QString& text) override { add("text %1 %2", control, text); }
    void setBarPos(int control, int position) override { add("pos %1 %2", control, position); }
    void setBarRange(int control, int fullScale) override { add("range %1 %2", control, fullScale); }
    void setBarMarks(int control, int upper, int lower) override {
        calls << QStringLiteral("marks %1 %2 %3").arg(control).arg(upper).arg(lower);
    }
    void setLamp(int control, bool on) override {
        add("lamp %1 %2", control, on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    void setSpeed(MotorSpeed speed) override { add("speed %1", static_cast<int>(speed)); }
    void setHeating(std::uint32_t value) override { add("heating %1", value); }
    void setHeatingScroll(bool on) override { add("scroll %1", int(on)); }
    // Only the first factor is logged, enough to tell one computation from another.
    void setPower(const MeasureDecoding::Power& power) override { add("power %1", power.factor[0]); }
    void insertAlarmRow(const AlarmRow& row) override { add("row %1 %2", row.number, row.value); }
    void deleteAlarmRows(const QString& number) override { add("delete %1", number); }
    void deleteAllAlarmRows() override { calls << QStringLiteral("delete all"); }
    void setActivity(LinkActivity activity) override { add("activity %1", static_cast<int>(activity)); }
    void setTitle(const QString& title) override { add("title %1", title); }
    void setShown(int control, bool shown) override { add("shown %1 %2", control, int(shown)); }
    void setEnabled(int control, bool enabled) override { add("enabled %1 %2", control, int(enabled)); }
    void setWindowEnabled(bool enabled) override { add("window %1", int(enabled)); }
    void closeWindow() override { calls << QStringLiteral("close"); }

private:
    template <typename... Args> void add(const char* format, Args... args) {
        QString call = QString::fromUtf8(format);
        ((call = call.arg(args)), ...);
        calls << call;
    }
};

// A relay that answered everything: currents, voltages, the timers running, a sensor, heating 50 %, the
// motor relay closed at high speed, and the scales of its settings.
RelayReading answered() {
    RelayReading r;
    r.firmware = 30;
    r.link = RelayReading::Link::Working;
    r.answered = true;
    // Each element gets a value of its own, 10 + i, so a mix-up of elements shows: element 0 reads
    // 1.0 A and element 25 reads 35 seconds.
    for (int i = 0; i < 28; ++i)
        r.values[std::size_t(i)] = 10 + i;
    r.values[28] = 25;
    // The value and the sensor state go together: the text for an open sensor needs the state set
    // as well.
    r.values[29] = 300;
    r.sensors[1] = MeasureDecoding::Sensor::Open;
    r.values[30] = 50;
    r.heating = 550000;
    // Marks every element as read; one whose bit is cleared is not shown.
    r.delivered.set();
    // Bit 1 is the motor relay and bit 4 belongs to high speed; bit 2, the functional relay, stays
    // open.
    r.stateWord = 1u << 1 | 1u << 4;
    r.highSpeed = true;
    r.alarmLamp = false;
    r.scales = {std::pair{20, 30}, 30, std::pair{400, 150}, 120, 45};
    return r;
}

// The reading is copied, so a test can change its own afterwards without altering what the
// presenter still holds for comparison.
RelayReadingPtr shared(const RelayReading& reading) { return std::make_shared<const RelayReading>(reading); }

TEST(ReadingPresenter, AConnectResetsTheWindowAndShowsTheReadingWhole) {
    RecordingView view;
    // Leftovers of an earlier connection, which the first reading has to clear away.
    view.texts[phaseCurrent2] = "old";
    view.rows.push_back({"9", "", "", "", ""});
    RelayReading reading = answered();
    // values[1] is 11 and would show as 1.1 A. With its bit cleared the label and the bar must
    // stay at the zero of the reset.
    reading.delivered.reset(1); // element 1 not read yet
    ReadingPresenter(view).present(shared(reading));
    struct Case {
        int control;
        const char* text;
    };
    const Case cases[] = {
        {phaseCurrent1, "1.0 А"},   {phaseCurrent2, "0.0 А"},   {phaseVoltage1, "24 В"},  {averagingTime, "45 сек"},
        {temperature1, "25 *C"},    {temperature2, "Обрыв"},    {heating, "50%"},          {autoRecloseTime, "35 сек"},
        {power1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(view.text(c.control), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(view.barPos[phaseCurrentBar1], 10);
    EXPECT_EQ(view.barPos[phaseCurrentBar2], 0);
    // The current scale of 30 gives a full scale of 30 * 15 = 450 and a mark at 30 * 10 = 300. The
    // negative-current bar shares the full scale.
    EXPECT_EQ(view.barRange[phaseCurrentBar1], 450);
    EXPECT_EQ(view.barMarks[phaseCurrentBar3], (RecordingView::Marks{300, 0}));
    EXPECT_EQ(view.barRange[negativeCurrentBar], 450);
    EXPECT_EQ(view.barMarks[lineVoltageBar2], (RecordingView::Marks{400, 150}));
    EXPECT_EQ(view.barRange[autoRecloseBar], 120);
    EXPECT_EQ(view.heating, 550000u);
    EXPECT_TRUE(view.lamps[motorRelayLamp]);
    EXPECT_FALSE(view.lamps[functionalRelayLamp]);
    EXPECT_FALSE(view.lamps[alarmLamp]);
    EXPECT_EQ(view.speed, MotorSpeed::High);
    EXPECT_TRUE(view.rows.empty());
    // The power label already reads 0 from the reset, but the power display itself is left alone
    // until a computation exists.
    EXPECT_FALSE(view.power) << "no computation yet";
}

TEST(ReadingPresenter, ANewReadingShowsExactlyWhatChanged) {
    struct Case {
        const char* what;
        std::function<void(RelayReading&)> change;
        QStringList calls;
    };
    // Each entry makes one change to the full reading and lists the exact calls it may cause, by
    // control number. A current touches its label and its bar; a timer reaching 900 reads as none
    // and sends its bar to 0. A failing link causes no call at all, so the last values stay
    // visible.
    const Case cases[] = {
        {"nothing", [](RelayReading&) {}, {}},
        {"a link that fails keeps what is shown", [](RelayReading& r) { r.link = RelayReading::Link::Failing; }, {}},
        {"a current", [](RelayReading& r) { r.values[0] = 123; }, {"text 1061 12.3 А", "pos 1035 123"}},
        {"the auto-reclose timer stops", [](RelayReading& r) { r.values[25] = 900; }, {"text 1088 Нет", "pos 1045 0"}},
        {"the overload wait", [](RelayReading& r) { r.values[26] = 901; }, {"text 1091 Нет"}},
        {"a sensor shorted", [](RelayReading& r) {
             r.values[28] = -80;
             r.sensors[0] = MeasureDecoding::Sensor::Shorted;
         }, {"text 1092 К.З."}},
        {"heating", [](RelayReading& r) {
             r.values[30] = 100;
             r.heating = 1100000;
         }, {"text 1101 100%", "heating 1100000"}},
        {"a power computation", [](RelayReading& r) {
             r.power = MeasureDecoding::Power{};
             r.power->factor[0] = 870;
             // The count marks a new computation.
             r.powerComputations = 1;
         }, {"power 870"}},
        {"the functional relay closes", [](RelayReading& r) { *r.stateWord |= 1u << 2; }, {"lamp 1058 on"}},
        {"low speed", [](RelayReading& r) { r.stateWord = 1u << 1; }, {"speed 1"}},
        {"the relay's alarm", [](RelayReading& r) { r.alarmLamp = true; }, {"lamp 1059 on"}},
        {"rated current", [](RelayReading& r) { r.scales.currentScale = 20; },
         {"range 1035 300", "marks 1035 200 0", "range 1036 300", "marks 1036 200 0", "range 1037 300",
          "marks 1037 200 0", "range 1039 300"}},
        {"line-voltage thresholds", [](RelayReading& r) { r.scales.lineVoltageMarks = std::pair{380, 100}; },
         {"marks 1040 380 100", "marks 1041 380 100", "marks 1042 380 100"}},
        {"auto-reclose delay", [](RelayReading& r) { r.scales.autoRecloseDelay = 900; }, {"range 1045 900"}},
        {"averaging time", [](RelayReading& r) { r.scales.averagingTime = 60; }, {"text 1068 60 сек"}},
        {"a journal read-out pauses the poller", [](RelayReading& r) { r.paused = true; }, {"text 1081 Ожидание"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new view and presenter for each entry, so that no change carries over to the next.
        CallLog view;
        ReadingPresenter presenter(view);
        presenter.present(shared(answered()));
        RelayReading reading = answered();
        c.change(reading);
        // The first reading brings the reset and everything shown after it; only what the second
        // one adds is compared.
        view.calls.clear();
        presenter.present(shared(reading));
        EXPECT_EQ(view.calls, c.calls);
        view.calls.clear();
        // The presenter must have remembered the changed reading; had it kept the first one, the
        // same calls would come again.
        presenter.present(shared(reading));
        EXPECT_EQ(view.calls, QStringList{}) << "the same reading again";
    }
}

TEST(ReadingPresenter, TheEndOfAPauseAndAnotherEpochAreShownWhole) {
    CallLog view;
    ReadingPresenter presenter(view);
    RelayReading reading = answered();
    reading.paused = true;
    presenter.present(shared(reading));
    EXPECT_TRUE(view.calls.contains(QStringLiteral("text 1081 Ожидание")));
    reading.paused = false;
    view.calls.clear();
    presenter.present(shared(reading));
    // The values did not change during the pause, so its end rewrites the connection text and
    // nothing else.
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("text 1081 Подключен")});

    // The lost-link report: the window reset, the lost link listed alone, nothing else the relay's.
    RelayReading lost;
    // A different epoch makes the presenter reset the window before showing the reading. Without
    // it the empty reading would leave the old values standing, since nothing in it is marked as
    // delivered.
    lost.epoch = reading.epoch + 1;
    lost.link = RelayReading::Link::Lost;
    lost.alarmLamp = true;
    // Alarm index 14 appears as row 15, and with no value the column stays empty.
    lost.alarms = {{14, QString(), std::nullopt, QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)), 1}};
    RecordingView window;
    ReadingPresenter shown(window);
    shown.present(shared(reading));
    shown.present(shared(lost));
    EXPECT_EQ(window.text(phaseCurrent1), QStringLiteral("0.0 А"));
    EXPECT_EQ(window.text(temperature2), QStringLiteral("0 *C"));
    EXPECT_FALSE(window.lamps[motorRelayLamp]);
    EXPECT_EQ(window.speed, MotorSpeed::None);
    EXPECT_TRUE(window.lamps[alarmLamp]);
    ASSERT_EQ(window.rowNumbers(), QStringList{"15"});
    EXPECT_EQ(window.rows[0].name, QStringLiteral("Дистанционное управление"));
    EXPECT_EQ(window.rows[0].code, QStringLiteral("Adu"));
    EXPECT_EQ(window.rows[0].value, QString());
    EXPECT_EQ(window.rows[0].time, QStringLiteral("09:26:53"));
}

TEST(ReadingPresenter, AlarmRowsOfReadingsNotShownKeepTheirOrder) {
    const QDateTime since(QDate(2026, 3, 14), QTime(10, 0, 1));
    // The row number is the index plus one. The last field gives the order of listing: row 6 came
    // first, then row 3, then row 1.
    const RelayReading::Alarm row6{5, QStringLiteral("1.5 А"), 1.5, since, 1};
    const RelayReading::Alarm row3{2, QStringLiteral("1.2 А"), 1.2, since, 2};
    const RelayReading::Alarm row1{0, QStringLiteral("1.0 А"), 1.0, since, 3};
    RecordingView view;
    CallLog calls;
    // Two presenters get the same readings: one view shows the resulting table, the other the
    // calls that led to it.
    ReadingPresenter presenter(view);
    ReadingPresenter logged(calls);
    const auto present = [&](std::vector<RelayReading::Alarm> alarms) {
        RelayReading reading = answered();
        reading.alarms = std::move(alarms);
        presenter.present(shared(reading));
        logged.present(shared(reading));
    };
    // Uses up the first showing with its reset, so that the later calls come from the alarms
    // alone.
    present({});
    present({row3, row6}); // row 6 listed first, row 3 in a later update
    // Both alarms arrive in one reading, yet the table must look as if each had been shown when it
    // was listed, with row 3 above row 6.
    EXPECT_EQ(view.rowNumbers(), (QStringList{"3", "6"}));
    EXPECT_EQ(view.rows[0].value, QStringLiteral("1.2 А"));
    EXPECT_EQ(view.rows[0].time, QStringLiteral("10:00:01"));
    calls.calls.clear();
    present({row1, row3});
    EXPECT_EQ(view.rowNumbers(), (QStringList{"1", "3"}));
    // Row 3 is in both readings and is not touched; the new row is inserted before the ended one
    // is removed.
    EXPECT_EQ(calls.calls, (QStringList{"row 1 1.0 А", "delete 6"}));
    calls.calls.clear();
    present({});
    EXPECT_TRUE(view.rows.empty());
    // When no alarm is left the table is cleared with one call instead of row by row.
    EXPECT_EQ(calls.calls, QStringList{"delete all"});
}

} // namespace
