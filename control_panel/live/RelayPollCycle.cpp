#include "live/RelayPollCycle.h"

#include "PanelStrings.h"
#include "live/MainWindowControls.h"
#include "live/MeasureDecoding.h"
#include "live/MeasurePresenter.h"

#include <algorithm>
#include <array>

namespace {

using namespace MainWindowControl;
namespace Bit = MeasureDecoding::StateBit;

// Group B is read every kGroupBPeriod-th cycle, group C every kGroupCPeriod-th reading of group B.
constexpr int kGroupBPeriod = 4;
constexpr int kGroupCPeriod = 6;
constexpr std::int32_t kPowerFirmware = 25;
constexpr int kBlockCapacity = 15;

// The registers of the cycle, each the first of its request.
namespace Register {
constexpr std::uint32_t measurements1 = 100; // ten elements from 0
constexpr std::uint32_t measurements2 = 110; // ten elements from 10
constexpr std::uint32_t measurements3 = 120; // ten registers, 123 and 124 left out: eight elements from 20
constexpr std::uint32_t measurementsSkipped1 = 123;
constexpr std::uint32_t measurementsSkipped2 = 124;
constexpr std::int32_t measurementsCount = 10;
constexpr std::uint32_t temperatures = 130; // sensors 1 and 2, then the heating's high and low word
constexpr std::int32_t temperaturesCount = 4;
constexpr std::uint32_t powerFactors = 141; // a register pair per phase
constexpr std::int32_t powerFactorsCount = 6;
constexpr std::uint32_t ratedCurrents = 150; // low speed, high speed, (unused), averaging time
constexpr std::int32_t ratedCurrentsCount = 4;
constexpr std::uint32_t lineVoltageThresholds = 174; // lower mark first, upper mark last
constexpr std::int32_t lineVoltageThresholdsCount = 4;
constexpr std::uint32_t autoRecloseDelay = 184;
constexpr std::uint32_t stateAndAlarms = 240; // state word, alarm word low and high
constexpr std::int32_t stateAndAlarmsCount = 3;
} // namespace Register

// Elements of the poll record that the cycle fills from decoded registers.
namespace Element {
constexpr int phaseCurrents = 0;   // three, tenths of an ampere
constexpr int phaseVoltages = 14;  // three, volts
constexpr int temperature1 = 28;   // and sensor 2 after it
constexpr int heatingPercent = 30;
} // namespace Element

// The bars count tenths of an ampere of the rated current in whole amperes: full scale at one and a half
// times rated, the mark at rated.
constexpr int kCurrentBarFullScale = 15;
constexpr int kCurrentBarMark = 10;

// State-word bits shown by a lamp of their own.
constexpr std::array<std::pair<int, int>, 4> kStateLamps{{
    {Bit::motorRelay, motorRelayLamp},
    {Bit::functionalRelay, functionalRelayLamp},
    {Bit::autoReclose, autoRecloseLamp},
    {Bit::startCommand, startCommandLamp},
}};

std::uint16_t word(std::int32_t value) { return static_cast<std::uint16_t>(value); }

} // namespace

RelayPollCycle::RelayPollCycle(LockedLink& link, RelayState& relay, IPanelView& view, Ending ending)
    : link_(link), relay_(relay), view_(view), ending_(std::move(ending)),
      alarms_(view, relay.alarmMask, [this](std::uint32_t reg) { return readOne(reg, false); }) {}

void RelayPollCycle::run(std::uint32_t address) {
    address_ = address;
    carryOutRequests();
    readMeasurements(Register::measurements1, 0);
    readMeasurements(Register::measurements2, 10);
    readMeasurements(Register::measurements3, 20, {Register::measurementsSkipped1, Register::measurementsSkipped2});
    if (relay_.deviceVersion >= kPowerFirmware)
        readPower();
    if (groupDue(cyclesToGroupB_, kGroupBPeriod)) {
        readTemperaturesAndHeating();
        readStateAndAlarms();
        if (groupDue(cyclesToGroupC_, kGroupCPeriod)) {
            readRatedCurrents();
            readLineVoltageThresholds();
            readAutoRecloseDelay();
        }
    }
    if (!ending_())
        relay_.publishMeasure(measure_);
}

bool RelayPollCycle::groupDue(int& cyclesToGroup, int period) {
    if (cyclesToGroup > 0) {
        --cyclesToGroup;
        return false;
    }
    cyclesToGroup = period - 1;
    return true;
}

void RelayPollCycle::raise(Request request) {
    int waiting = request_;
    while (waiting < request && !request_.compare_exchange_weak(waiting, request)) {
    }
}

void RelayPollCycle::carryOutRequests() {
    const int request = request_.exchange(None);
    if (request == None)
        return;
    reset();
    if (request == LostLink)
        alarms_.reportLostLink();
}

void RelayPollCycle::reset() {
    MeasurePresenter::resetDisplay(view_);
    alarms_.cleared();
    stateWord_.reset();
    lineVoltageMarks_.reset();
    autoRecloseScale_.reset();
}

bool RelayPollCycle::readBlock(std::uint32_t reg, std::int32_t count, std::span<std::int32_t> values) {
    if (ending_())
        return false;
    const LockedLink::Result result = link_.readMany(address_, reg, count, values);
    relay_.linkOk = result.ok ? 1 : 0;
    return result.ok;
}

std::optional<std::int32_t> RelayPollCycle::readOne(std::uint32_t reg, bool tellsLink) {
    if (ending_())
        return std::nullopt;
    const LockedLink::Result result = link_.read(address_, reg);
    if (tellsLink)
        relay_.linkOk = result.ok ? 1 : 0;
    return result.ok ? std::optional(result.value) : std::nullopt;
}

void RelayPollCycle::readMeasurements(std::uint32_t reg, int firstElement,
                                      std::initializer_list<std::uint32_t> skipped) {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(reg, Register::measurementsCount, values))
        return;
    int element = firstElement;
    for (int i = 0; i < Register::measurementsCount; ++i) {
        if (std::find(skipped.begin(), skipped.end(), reg + static_cast<std::uint32_t>(i)) != skipped.end())
            continue;
        measure_[element] = values[i];
        MeasurePresenter::show(view_, element, values[i]);
        ++element;
    }
}

void RelayPollCycle::readPower() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(Register::powerFactors, Register::powerFactorsCount, values))
        return;
    std::array<std::int32_t, 3> factor{};
    std::array<std::int32_t, 3> current{};
    std::array<std::int32_t, 3> voltage{};
    for (int phase = 0; phase < 3; ++phase) {
        factor[phase] = MeasureDecoding::powerFactor(word(values[2 * phase]), word(values[2 * phase + 1]));
        current[phase] = measure_[Element::phaseCurrents + phase];
        voltage[phase] = measure_[Element::phaseVoltages + phase];
    }
    const MeasureDecoding::Power power = MeasureDecoding::power(current, voltage, factor);
    MeasureDecoding::storePower(power, measure_);
    view_.setPower(power);
}

void RelayPollCycle::readTemperaturesAndHeating() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(Register::temperatures, Register::temperaturesCount, values))
        return;
    const std::array<int, 2> labels{temperature1, temperature2};
    for (int sensor = 1; sensor <= 2; ++sensor) {
        const MeasureDecoding::Temperature t = MeasureDecoding::temperature(word(values[sensor - 1]), sensor);
        measure_[Element::temperature1 + sensor - 1] = t.element;
        view_.setText(labels[sensor - 1], t.text);
    }
    const std::uint32_t heating = MeasureDecoding::heating(word(values[2]), word(values[3]));
    measure_[Element::heatingPercent] = MeasureDecoding::heatingPercent(heating);
    view_.setText(MainWindowControl::heating,
                  PanelText::format(PanelText::heatingFormat, measure_[Element::heatingPercent]));
    view_.setHeating(heating);
}

void RelayPollCycle::readStateAndAlarms() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(Register::stateAndAlarms, Register::stateAndAlarmsCount, values))
        return;
    const auto stateWord = static_cast<std::uint32_t>(word(values[0]));
    showStateWord(stateWord);
    const std::uint32_t alarmWord = word(values[1]) | (static_cast<std::uint32_t>(word(values[2])) << 16);
    alarms_.update(stateWord, alarmWord, noStart_);
}

void RelayPollCycle::showStateWord(std::uint32_t stateWord) {
    const auto changed = [&](int bit) {
        return !stateWord_ || MeasureDecoding::bit(*stateWord_, bit) != MeasureDecoding::bit(stateWord, bit);
    };
    for (const auto& [bit, lamp] : kStateLamps)
        if (changed(bit))
            view_.setLamp(lamp, MeasureDecoding::bit(stateWord, bit));
    highSpeed_ = MeasureDecoding::bit(stateWord, Bit::highSpeed);
    if (changed(Bit::highSpeed))
        view_.setSpeed(highSpeed_ ? MotorSpeed::High : MotorSpeed::Low);
    stateWord_ = stateWord;
}

void RelayPollCycle::readRatedCurrents() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(Register::ratedCurrents, Register::ratedCurrentsCount, values))
        return;
    const std::int32_t rated = highSpeed_ ? values[1] : values[0];
    if (rated != 0) {
        for (int bar : {phaseCurrentBar1, phaseCurrentBar2, phaseCurrentBar3}) {
            view_.setBarRange(bar, kCurrentBarFullScale * rated);
            view_.setBarMarks(bar, kCurrentBarMark * rated, 0);
        }
        view_.setBarRange(negativeCurrentBar, kCurrentBarFullScale * rated);
    }
    noStart_ = values[0] == 0 || values[1] == 0;
    view_.setText(averagingTime, PanelText::format(PanelText::secondsFormat, values[3]));
}

void RelayPollCycle::readLineVoltageThresholds() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(Register::lineVoltageThresholds, Register::lineVoltageThresholdsCount, values))
        return;
    const std::pair<int, int> marks{values[3], values[0]};
    if (lineVoltageMarks_ == marks)
        return;
    lineVoltageMarks_ = marks;
    for (int bar : {lineVoltageBar1, lineVoltageBar2, lineVoltageBar3})
        view_.setBarMarks(bar, marks.first, marks.second);
}

void RelayPollCycle::readAutoRecloseDelay() {
    const std::optional<std::int32_t> delay = readOne(Register::autoRecloseDelay, true);
    if (!delay || *delay == autoRecloseScale_)
        return;
    autoRecloseScale_ = *delay;
    view_.setBarRange(autoRecloseBar, *delay);
}
