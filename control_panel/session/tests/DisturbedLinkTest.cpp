// The live values on a disturbed line: late and short replies, a lost link, a port that goes away and comes
// back. Every value shown is the relay's own, against the real simulator through the real link library.
#include "session/LinkMessageBridge.h"
#include "session/MainWindowControls.h"
#include "live/MeasureDecoding.h"
#include "session/MeasurePresenter.h"
#include "live/PanelArchiveSource.h"
#include "resources/PanelStrings.h"
#include "SessionFixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <atomic>
#include <sstream>

namespace {

using namespace MainWindowControl;

// Registers 100 to 133 held at values no two of them share; the elements of the poll record they become.
constexpr int kCheckedElements = 31;

std::int32_t heldValue(int reg) { return reg - 99; } // 100 → 1 ... 129 → 30

// Element i of the poll record as the relay's held registers make it (registers 123 and 124 are skipped).
std::array<std::int32_t, kCheckedElements> expectedElements() {
    std::array<std::int32_t, kCheckedElements> elements{};
    for (int i = 0; i <= 22; ++i)
        elements[i] = heldValue(100 + i);
    for (int i = 23; i <= 27; ++i)
        elements[i] = heldValue(125 + i - 23);
    elements[28] = 25;
    elements[29] = 26;
    elements[30] = 1; // heating 11000 of 1100000
    return elements;
}

void holdDistinctValues(SimulatorProcess& relay) {
    for (int reg = 100; reg < 130; ++reg)
        ASSERT_EQ(relay.command("set " + std::to_string(reg) + " " + std::to_string(heldValue(reg))), "ok");
    for (const auto& [reg, value] : {std::pair{130, 25}, {131, 26}, {132, 0}, {133, 11000}})
        ASSERT_EQ(relay.command("set " + std::to_string(reg) + " " + std::to_string(value)), "ok");
}

// Every text a value label may show: its zero text after a reset, or the relay's held value.
std::map<int, QStringList> allowedTexts() {
    RecordingView reset, held;
    MeasurePresenter::resetDisplay(reset);
    const auto elements = expectedElements();
    for (int i = 0; i <= 27; ++i)
        MeasurePresenter::show(held, i, elements[i]);
    held.texts[temperature1] = MeasurePresenter::temperatureText(MeasureDecoding::Sensor::Reading, 25);
    held.texts[temperature2] = MeasurePresenter::temperatureText(MeasureDecoding::Sensor::Reading, 26);
    held.texts[heating] = PanelText::format(PanelText::heatingFormat, elements[30]);
    std::map<int, QStringList> allowed;
    for (const auto& [control, text] : held.texts)
        allowed[control] = {text, reset.text(control)};
    return allowed;
}

// Polling cycles begun so far: a request for register 100 that is not another attempt of the one before.
std::size_t cyclesBegun() {
    std::size_t count = 0;
    int previous = -1;
    for (const TracedRequest& request : WireTrace::requests()) {
        if (request.reg == 100 && previous != 100)
            ++count;
        previous = request.reg;
    }
    return count;
}

// Copies the poll record as the archive writer does, all the time, and keeps the first element that held
// another register's value; an element that once held its own value must keep it.
class RecordWatch {
public:
    explicit RecordWatch(const PanelLinkState& state) : source_(state) {
        thread_ = std::thread([this] { watch(); });
    }
    ~RecordWatch() { stop(); }
    void stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    std::string firstFault() const { return fault_; }
    bool sawEveryValue() const {
        return std::all_of(seen_.begin(), seen_.end(), [](const std::atomic<bool>& s) { return s.load(); });
    }

private:
    PanelArchiveSource source_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::array<std::atomic<bool>, kCheckedElements> seen_{};
    std::string fault_; // written by the watch thread until it is joined

    void watch() {
        const auto expected = expectedElements();
        while (!stop_ && fault_.empty()) {
            const ArchiveSnapshot snapshot = source_.snapshot();
            for (int i = 0; i < kCheckedElements && fault_.empty(); ++i) {
                const std::int32_t value = snapshot.nValue[i];
                if (value == expected[i])
                    seen_[i] = true;
                else if (value != 0 || seen_[i])
                    fault_ = "element " + std::to_string(i) + " held " + std::to_string(value);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(SessionTest, LateAndShortRepliesNeverPutAnotherRegistersValueOnScreenOrIntoTheRecord) {
    startRelay();
    holdDistinctValues(*relay);
    const std::map<int, QStringList> allowed = allowedTexts();
    QStringList foreignTexts;
    view.onText = [&](int control, const QString& text) {
        const auto it = allowed.find(control);
        if (it != allowed.end() && !it->second.contains(text))
            foreignTexts << QString::number(control) + ": " + text;
    };
    ASSERT_TRUE(connectedAndPolled());
    RecordWatch record(session->state());
    // The budget is 50 ms and every request has 3 attempts: a reply 70 ms late answers a later attempt of
    // its own request, one 180 ms late comes after the last attempt, while the next request is on its way.
    const auto runFor = [&](const std::string& fault, const std::function<bool()>& until) {
        ASSERT_EQ(command(fault), "ok");
        waitFor(until, 60000);
    };
    int rounds = 0;
    while (cyclesBegun() < 500 || rounds < 3) {
        ++rounds;
        QElapsedTimer phase;
        phase.start();
        runFor("late 180", [&] { return phase.elapsed() > 1500; });
        const std::size_t base = cyclesBegun();
        runFor("normal", [&] { return cyclesBegun() >= base + 30; });
        runFor("fault 110-119 fewer 1", [&] { return cyclesBegun() >= base + 50; });
        ASSERT_EQ(command("fault off"), "ok");
        phase.restart();
        runFor("late 70", [&] { return phase.elapsed() > 1000; });
        const std::size_t resumed = cyclesBegun();
        runFor("normal", [&] { return cyclesBegun() >= resumed + 40; });
    }
    waitFor([&] { return record.sawEveryValue(); }, 5000);
    record.stop();
    EXPECT_GE(cyclesBegun(), 500u);
    EXPECT_EQ(record.firstFault(), "") << "in the poll record the archive stores";
    EXPECT_TRUE(record.sawEveryValue());
    EXPECT_TRUE(foreignTexts.isEmpty()) << foreignTexts.join("; ").toStdString();
    EXPECT_EQ(view.text(phaseCurrent1), allowed.at(phaseCurrent1).front()) << "the relay's values are shown";
}

// Everything the poller draws only when it changes, as the relay holds it.
struct ShownState {
    bool startCommand, motorRelay, functionalRelay, autoReclose;
    MotorSpeed speed;
    int upperMark, lowerMark; // line-voltage bars
    int autoRecloseScale;
};

void holdState(SimulatorProcess& relay, const ShownState& state) {
    const int word = (state.motorRelay ? 1 << 1 : 0) | (state.functionalRelay ? 1 << 2 : 0) |
                     (state.autoReclose ? 1 << 3 : 0) | (state.speed == MotorSpeed::High ? 1 << 4 : 0) |
                     (state.startCommand ? 1 << 6 : 0);
    for (const auto& [reg, value] : {std::pair{240, word}, {177, state.upperMark}, {174, state.lowerMark},
                                     {184, state.autoRecloseScale}})
        ASSERT_EQ(relay.command("set " + std::to_string(reg) + " " + std::to_string(value)), "ok");
}

std::string shownDifferences(const RecordingView& view, const ShownState& state) {
    std::ostringstream out;
    const std::pair<int, bool> lamps[] = {{startCommandLamp, state.startCommand},
                                          {motorRelayLamp, state.motorRelay},
                                          {functionalRelayLamp, state.functionalRelay},
                                          {autoRecloseLamp, state.autoReclose}};
    for (const auto& [lamp, on] : lamps)
        if (!view.lamps.count(lamp) || view.lamps.at(lamp) != on)
            out << "lamp " << lamp << "; ";
    if (view.speed != state.speed)
        out << "speed; ";
    for (int bar : {lineVoltageBar1, lineVoltageBar2, lineVoltageBar3})
        if (!view.barMarks.count(bar) || !(view.barMarks.at(bar) == RecordingView::Marks{state.upperMark, state.lowerMark}))
            out << "marks of " << bar << "; ";
    if (!view.barRange.count(autoRecloseBar) || view.barRange.at(autoRecloseBar) != state.autoRecloseScale)
        out << "auto-reclose scale; ";
    return out.str();
}

TEST_F(SessionTest, AfterAResetEveryLampRadioMarkAndScaleIsTheRelaysWithinOneFullCycle) {
    const ShownState before{true, true, true, true, MotorSpeed::High, 420, 300, 120};
    const ShownState changed{false, true, false, false, MotorSpeed::Low, 400, 320, 200};
    enum class Reset { LostLink, Reconnect };
    struct Case {
        const char* name;
        Reset reset;
        ShownState during; // what the relay holds once the display was reset
    };
    const Case cases[] = {
        {"lost link, then back", Reset::LostLink, before},
        {"disconnect, then connect", Reset::Reconnect, before},
        {"lost link with registers changed meanwhile", Reset::LostLink, changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = RecordingView();
        startRelay();
        holdState(*relay, before);
        ASSERT_TRUE(connectedAndPolled());
        ASSERT_TRUE(waitFor([&] { return shownDifferences(view, before).empty(); }));
        if (c.reset == Reset::LostLink) {
            ASSERT_EQ(command("silence"), "ok");
            ASSERT_TRUE(waitFor([&] { return session->state().linkOk == 0; }));
            for (int tick = 0; tick <= PanelSession::kLinkGrace; ++tick)
                session->tick();
            ASSERT_TRUE(waitFor([&] { return view.rowNumbers() == QStringList{"15"}; }));
            EXPECT_FALSE(view.lamps[motorRelayLamp]) << "the reset display";
            holdState(*relay, c.during);
            ASSERT_EQ(command("normal"), "ok");
        } else {
            session->pressConnectButton();
            EXPECT_FALSE(view.lamps[motorRelayLamp]) << "the reset display";
            holdState(*relay, c.during);
            session->pressConnectButton();
        }
        const std::size_t base = cycles().size();
        ASSERT_TRUE(waitFor([&] { return cycles().size() >= base + 25; }));
        EXPECT_EQ(shownDifferences(view, c.during), "");
        session->disconnect();
    }
}

// The archive marks a record connected only for values the relay gave since the connect: never the zeros
// before the first answer, nor the old values of cycles whose requests all failed.
TEST_F(SessionTest, TheArchiveMarksOnlyAnsweredValuesConnected) {
    startRelay();
    holdDistinctValues(*relay);
    PanelArchiveSource source(session->state());
    std::atomic<bool> watching{true};
    std::atomic<int> notTheRelays{0};
    std::thread watch([&] {
        while (watching) {
            const ArchiveSnapshot snapshot = source.snapshot();
            if (snapshot.isConnected != 0 && snapshot.nValue[0] != heldValue(100))
                ++notTheRelays;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ASSERT_TRUE(connectedAndPolled());
    EXPECT_TRUE(waitFor([&] { return source.snapshot().isConnected == 1; }));
    ASSERT_EQ(command("silence"), "ok");
    EXPECT_TRUE(waitFor([&] { return source.snapshot().isConnected == 0; }, 10000)) << "a cycle without an answer";
    EXPECT_EQ(source.snapshot().nValue[0], heldValue(100)) << "the record keeps the values";
    ASSERT_EQ(command("normal"), "ok");
    EXPECT_TRUE(waitFor([&] { return source.snapshot().isConnected == 1; }));
    session->disconnect();
    EXPECT_EQ(source.snapshot().isConnected, 0);
    watching = false;
    watch.join();
    EXPECT_EQ(notTheRelays, 0);
}

TEST_F(SessionTest, APortThatWentAwayIsOpenedAgainAndPollingResumesWithOneBox) {
    LinkMessageBridge::install(boxes);
    const QString name = QStringLiteral("restart-%1").arg(QCoreApplication::applicationPid());
    startRelay({"--link", name});
    ASSERT_EQ(command("set 114 231"), "ok");
    ASSERT_TRUE(connectedAndPolled());
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { session->tick(); });
    ticks.start(1000);
    const auto comBoxes = [&] {
        return std::count_if(boxes.boxes.begin(), boxes.boxes.end(),
                             [](const auto& box) { return box.caption == QStringLiteral("Ошибка COM"); });
    };

    relay.reset(); // the simulator ends and takes its link away
    ASSERT_TRUE(waitFor([&] { return comBoxes() >= 1; }, 10000));
    const std::size_t requestsWhenGone = WireTrace::requests().size();
    waitFor([] { return false; }, 3000);
    EXPECT_LT(WireTrace::requests().size() - requestsWhenGone, 10u) << "no requests while the port is gone";

    relay = std::make_unique<SimulatorProcess>(QStringList{"--link", name});
    ASSERT_EQ(command("set 114 232"), "ok");
    EXPECT_TRUE(waitFor([&] { return session->state().measure()[14] == 232; }, 3000)) << "values again within 3 s";
    EXPECT_EQ(session->state().isConnected, 1);
    EXPECT_EQ(comBoxes(), 1) << "one box for the loss";
    ticks.stop();
    session->disconnect();
    LinkMessageBridge::uninstall();
}

} // namespace
