/*
 * Polls the relay on a thread of its own and passes the readings to the view. Each round of run()
 * takes the address, honours a pause request, waits the interval and calls cycle(), which reads
 * register blocks in three groups of falling frequency. Readings collect in measure_ and are
 * published together after the cycle. pollActive also serves as the run flag: once another thread
 * clears it, the remaining reads are skipped and the loop ends.
 */
#include "PollingThread.h"

#include "LogCategories.h"
#include "MainWindowControls.h"
#include "MeasureDecoding.h"
#include "MeasurePresenter.h"
#include "PanelStrings.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>

namespace {

using namespace MainWindowControl;
namespace Bit = MeasureDecoding::StateBit;

constexpr int kBlockCapacity = 15;
// Reload values of the countdowns in cycle(), counting the passes skipped between two runs. With
// 3, group B runs in every fourth cycle; with 5, group C runs in every sixth group B pass, that is
// every 24 cycles.
constexpr int kGroupBEvery = 3;
constexpr int kGroupCEvery = 5;
constexpr std::int32_t kPowerFirmware = 25;
constexpr std::uint32_t kClosedPortWait = 100; // ms

// State-word bits shown by a lamp of their own.
constexpr std::array<std::pair<int, int>, 4> kStateLamps{{
    {Bit::motorRelay, motorRelayLamp},
    {Bit::functionalRelay, functionalRelayLamp},
    {Bit::autoReclose, autoRecloseLamp},
    {Bit::startCommand, startCommandLamp},
}};

// Keeps the low 16 bits without a sign, so -1 becomes 65535 and cannot spill into the upper half
// of a combined value.
std::uint16_t word(std::int32_t value) { return static_cast<std::uint16_t>(value); }

} // namespace

// The alarm list reads extra registers through readOne() without touching linkOk, so a failed read
// there does not mark the link as bad.
PollingThread::PollingThread(PanelLinkState& state, IPanelView& view, const PollSettings& settings)
    : state_(state), view_(view), link_(state),
      alarms_(view, state.alarmMask,
              [this](std::uint32_t reg) { return readOne(reg, false); }),
      settings_(settings) {}

PollingThread::~PollingThread() { stop(); }

bool PollingThread::start() {
    // A std::thread reports failure to start by throwing; that becomes a false result here. An
    // earlier thread must have been joined first, since assigning over a joinable one terminates
    // the program.
    try {
        thread_ = std::thread([this] { run(); });
        return true;
    } catch (const std::system_error& error) {
        qCWarning(lcPoll) << "polling thread not started:" << error.what();
        return false;
    }
}

void PollingThread::stop() {
    {
        // Setting stop_ under wakeLock_ keeps the wake-up from falling between the check and the
        // wait in sleep(), which would delay the join by a whole interval.
        const std::lock_guard lock(wakeLock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void PollingThread::setSettings(const PollSettings& settings) {
    const std::lock_guard lock(settingsLock_);
    settings_ = settings;
}

PollSettings PollingThread::settings() {
    const std::lock_guard lock(settingsLock_);
    return settings_;
}

// Asked before each register read as well, so a stop takes effect within a cycle and not just
// between cycles.
bool PollingThread::ending() const { return stop_ || state_.pollActive == 0; }

void PollingThread::run() {
    state_.pollActive = 1;
    qCDebug(lcPoll) << "polling started";
    // The interval is taken once per run, while the address is taken again in each round; a
    // changed interval therefore needs a new start.
    const std::uint32_t interval = settings().pollInterval;
    while (!ending()) {
        // Only the low byte counts: 257 would poll address 1.
        address_ = static_cast<std::uint32_t>(settings().address) & 0xFF;
        if (!pauseWhileRequested())
            break;
        if (!link_.isOpen()) {
            // The port went away; the session opens it again. Until then there is nothing to ask.
            sleep(kClosedPortWait);
            continue;
        }
        sleep(interval);
        cycle();
        // A cycle cut short by a stop or disconnect is not published, as it would mix new values
        // with old ones.
        if (!ending())
            state_.publishMeasure(measure_);
    }
    state_.pollPauseRequest = 0;
    // Also releases a journal read-out waiting in pausePolling() when the thread ends instead of
    // pausing.
    state_.pollActive = 0;
    qCDebug(lcPoll) << "polling ended";
}

// Called between cycles, so no request of this thread is under way when clearing pollActive gives
// the link away. Returns false only when a stop arrives during the pause; pollActive then stays 0.
bool PollingThread::pauseWhileRequested() {
    if (state_.pollPauseRequest == 0)
        return true;
    state_.pollActive = 0;
    view_.setText(connectionState, PanelText::stateWaiting);
    qCDebug(lcPoll) << "paused";
    while (state_.pollPauseRequest != 0 && !stop_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (stop_)
        return false;
    state_.pollActive = 1;
    view_.setText(connectionState, PanelText::stateConnected);
    qCDebug(lcPoll) << "resumed";
    return true;
}

void PollingThread::sleep(std::uint32_t milliseconds) {
    std::unique_lock lock(wakeLock_);
    wake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stop_.load(); });
}

// The exchange takes and clears the request in one step, so one arriving later is kept for the
// next cycle. Emptying the remembered values makes the next successful reads draw them again even
// if unchanged.
void PollingThread::forgetShownIfAsked() {
    if (!forgetShown_.exchange(false))
        return;
    stateWord_.reset();
    lineVoltageMarks_.reset();
    autoRecloseScale_.reset();
}

void PollingThread::cycle() {
    forgetShownIfAsked();
    readMeasurements(100, 0);
    readMeasurements(110, 10);
    readMeasurements(120, 20, {123, 124});
    // Must follow the measurement blocks, because readPower() computes from the elements they have
    // just stored.
    if (state_.deviceVersion >= kPowerFirmware)
        readPower();
    if (groupBCountDown_ > 0) {
        --groupBCountDown_;
        return;
    }
    groupBCountDown_ = kGroupBEvery;
    readTemperaturesAndHeating();
    readStateAndAlarms();
    if (groupCCountDown_ > 0) {
        --groupCCountDown_;
        return;
    }
    groupCCountDown_ = kGroupCEvery;
    readRatedCurrents();
    readLineVoltageThresholds();
    readAutoRecloseDelay();
}

// Returns false without asking, and leaves linkOk as it was, when the thread is ending. Callers
// then keep their earlier readings and display.
bool PollingThread::readBlock(std::uint32_t reg, std::int32_t count, std::span<std::int32_t> values) {
    if (ending())
        return false;
    const LockedLink::Result result = link_.readMany(address_, reg, count, values);
    state_.linkOk = result.ok ? 1 : 0;
    return result.ok;
}

std::optional<std::int32_t> PollingThread::readOne(std::uint32_t reg, bool tellsLink) {
    if (ending())
        return std::nullopt;
    const LockedLink::Result result = link_.read(address_, reg);
    if (tellsLink)
        state_.linkOk = result.ok ? 1 : 0;
    return result.ok ? std::optional(result.value) : std::nullopt;
}

void PollingThread::readMeasurements(std::uint32_t reg, int firstElement, std::initializer_list<int> skipped) {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(reg, 10, values))
        return;
    int element = firstElement;
    for (int i = 0; i < 10; ++i) {
        // A skipped register uses up no element: for the block at 120, register 122 goes to
        // element 22 and 125 to element 23, so the block ends at element 27.
        if (std::find(skipped.begin(), skipped.end(), static_cast<int>(reg) + i) != skipped.end())
            continue;
        measure_[element] = values[i];
        MeasurePresenter::show(view_, element, values[i]);
        ++element;
    }
}

void PollingThread::readPower() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(141, 6, values))
        return;
    // Registers 141 to 146 hold two words per phase; elements 0 to 2 and 14 to 16 come from
    // registers 100 to 102 and 114 to 116.
    const std::array<std::int32_t, 3> factor{MeasureDecoding::powerFactor(word(values[0]), word(values[1])),
                                             MeasureDecoding::powerFactor(word(values[2]), word(values[3])),
                                             MeasureDecoding::powerFactor(word(values[4]), word(values[5]))};
    const MeasureDecoding::Power power = MeasureDecoding::power({measure_[0], measure_[1], measure_[2]},
                                                               {measure_[14], measure_[15], measure_[16]}, factor);
    MeasureDecoding::storePower(power, measure_);
    view_.setPower(power);
}

void PollingThread::readTemperaturesAndHeating() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(130, 4, values))
        return;
    const std::array<int, 2> labels{temperature1, temperature2};
    for (int sensor = 1; sensor <= 2; ++sensor) {
        const MeasureDecoding::Temperature t = MeasureDecoding::temperature(word(values[sensor - 1]), sensor);
        // Sensors 1 and 2 fill elements 28 and 29, right after the measurement blocks; heating
        // follows in 30.
        measure_[27 + sensor] = t.element;
        view_.setText(labels[sensor - 1], t.text);
    }
    const std::uint32_t heating = MeasureDecoding::heating(word(values[2]), word(values[3]));
    measure_[30] = MeasureDecoding::heatingPercent(heating);
    view_.setText(MainWindowControl::heating, PanelText::format(PanelText::heatingFormat, measure_[30]));
    view_.setHeating(heating);
}

void PollingThread::readStateAndAlarms() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(240, 3, values))
        return;
    const auto stateWord = static_cast<std::uint32_t>(word(values[0]));
    showStateWord(stateWord);
    // The first word is the low half: 0x0001 and 0x0002 give 0x00020001. Widening before the shift
    // keeps bit 15 of the high word out of a signed int's sign bit.
    const std::uint32_t alarmWord = word(values[1]) | (static_cast<std::uint32_t>(word(values[2])) << 16);
    alarms_.update(stateWord, alarmWord, noStart_);
}

void PollingThread::showStateWord(std::uint32_t stateWord) {
    // With no remembered state word every bit counts as changed, so the first read sets all the
    // lamps and the speed.
    const auto changed = [&](int bit) {
        return !stateWord_ || MeasureDecoding::bit(*stateWord_, bit) != MeasureDecoding::bit(stateWord, bit);
    };
    for (const auto& [bit, lamp] : kStateLamps)
        if (changed(bit))
            view_.setLamp(lamp, MeasureDecoding::bit(stateWord, bit));
    highSpeed_ = MeasureDecoding::bit(stateWord, Bit::highSpeed);
    if (changed(Bit::highSpeed))
        view_.setSpeed(highSpeed_ ? MotorSpeed::High : MotorSpeed::Low);
    // Stored last, because changed() compares against the previous word until here.
    stateWord_ = stateWord;
}

void PollingThread::readRatedCurrents() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(150, 4, values))
        return;
    // Rated currents in whole amperes; the bars count tenths, so 15 × n is one and a half times rated.
    const std::int32_t rated = highSpeed_ ? values[1] : values[0];
    // A rated current of 0 would give the bars an empty range, so the earlier scale stays. For 20
    // A the range is 300 tenths (30 A) with the mark at 200.
    if (rated != 0) {
        for (int bar : {phaseCurrentBar1, phaseCurrentBar2, phaseCurrentBar3}) {
            view_.setBarRange(bar, 15 * rated);
            view_.setBarMarks(bar, 10 * rated, 0);
        }
        view_.setBarRange(negativeCurrentBar, 15 * rated);
    }
    // Either speed's rated current being 0 sets this, whichever speed is active. The alarm update
    // runs earlier in the cycle, so it sees the new value at its next pass.
    noStart_ = values[0] == 0 || values[1] == 0;
    view_.setText(averagingTime, PanelText::format(PanelText::secondsFormat, values[3]));
}

void PollingThread::readLineVoltageThresholds() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(174, 4, values))
        return;
    // Register 177 gives the first mark and 174 the second; the bars are touched only when the
    // pair differs from the one last drawn.
    const std::pair<int, int> marks{values[3], values[0]};
    if (lineVoltageMarks_ == marks)
        return;
    lineVoltageMarks_ = marks;
    for (int bar : {lineVoltageBar1, lineVoltageBar2, lineVoltageBar3})
        view_.setBarMarks(bar, marks.first, marks.second);
}

void PollingThread::readAutoRecloseDelay() {
    const std::optional<std::int32_t> delay = readOne(184, true);
    // An empty autoRecloseScale_ equals no value, so the first delay read always sets the bar's
    // range, even 0.
    if (!delay || *delay == autoRecloseScale_)
        return;
    autoRecloseScale_ = *delay;
    view_.setBarRange(autoRecloseBar, *delay);
}
