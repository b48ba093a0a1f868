/*
 * Turns register requests into one relay's reading, built up in reading_ and copied out by
 * publish(). run() carries out a waiting request first, then sends the blocks; each request passes
 * through readBlock() or readOne() to counted(), which keeps the statistics, linkOk and the flags
 * from which run() picks the link state. The order of the blocks matters: the power needs the
 * currents and voltages read before it, and the current scale needs the speed from the state word.
 * Other threads touch only the atomic request_; reading_ belongs to the thread that runs the
 * cycle.
 */
#include "live/RelayPollCycle.h"

#include "live/MeasureDecoding.h"
#include "VKP417DLL.h"

#include <algorithm>
#include <array>

namespace {

namespace Bit = MeasureDecoding::StateBit;

// Group B is read every kGroupBPeriod-th cycle, group C every kGroupCPeriod-th reading of group B.
constexpr int kGroupBPeriod = 4;
constexpr int kGroupCPeriod = 6;
// The longest block asked for here is ten registers; a count above this capacity would not fit the
// buffers.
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
constexpr int heatingPercent = 30;
} // namespace Element

// Keeps the low 16 bits, so a register delivered as -1 becomes 65535 and no sign bits spill over
// when two words are joined.
std::uint16_t word(std::int32_t value) { return static_cast<std::uint16_t>(value); }

} // namespace

// The alarm tracker reads its registers through readOne() with tellsLink false: those requests
// count in the statistics but change neither linkOk nor the link state.
RelayPollCycle::RelayPollCycle(LockedLink& link, RelayState& relay, Ending ending)
    : link_(link), relay_(relay), ending_(std::move(ending)),
      alarms_([this](std::uint32_t reg) { return readOne(reg, false); }) {}

RelayReadingPtr RelayPollCycle::run(std::uint32_t address) {
    address_ = address;
    carryOutRequests();
    // Taken once per cycle, so the decision to read the power factors and the firmware in the
    // published reading agree even if deviceVersion changes meanwhile.
    reading_.firmware = relay_.deviceVersion;
    reading_.answered = false;
    lastAnswered_ = false;
    lastUnanswered_ = false;
    readMeasurements(Register::measurements1, 0);
    // An answer with an error, such as a bad checksum, is not silence: the cycle then goes on even
    // with silenceEndsCycle_ set.
    if (!silenceEndsCycle_ || !lastUnanswered_)
        readAfterFirstRequest();
    // An ended cycle publishes nothing and leaves the link state alone, though linkOk and the
    // values already decoded into reading_ stay changed.
    if (ending_())
        return nullptr;
    // A lost link stays lost until a cycle ends with an answer.
    if (lastAnswered_)
        reading_.link = RelayReading::Link::Working;
    else if (reading_.link != RelayReading::Link::Lost)
        reading_.link = RelayReading::Link::Failing;
    return publish();
}

void RelayPollCycle::readAfterFirstRequest() {
    readMeasurements(Register::measurements2, 10);
    readMeasurements(Register::measurements3, 20, {Register::measurementsSkipped1, Register::measurementsSkipped2});
    if (reading_.firmware >= RelayReading::kPowerFirmware)
        readPower();
    // Group C's counter moves only when group B is due, so group C comes every 4 * 6 = 24 cycles,
    // and always after the state word.
    if (groupDue(cyclesToGroupB_, kGroupBPeriod)) {
        readTemperaturesAndHeating();
        readStateAndAlarms();
        if (groupDue(cyclesToGroupC_, kGroupCPeriod)) {
            readRatedCurrents();
            readLineVoltageThresholds();
            readAutoRecloseDelay();
        }
    }
}

// Counts down to the next due call. With period 4 the first call finds 0, sets 3 and returns true;
// the next three count down to 0 and return false, and the fifth is due again.
bool RelayPollCycle::groupDue(int& cyclesToGroup, int period) {
    if (cyclesToGroup > 0) {
        --cyclesToGroup;
        return false;
    }
    cyclesToGroup = period - 1;
    return true;
}

void RelayPollCycle::raise(Request request) {
    // Only ever raises the value, so a reset cannot replace a waiting lost-link report. A failed
    // exchange reloads `waiting`, and the loop stops once an equal or stronger request is there.
    int waiting = request_;
    while (waiting < request && !request_.compare_exchange_weak(waiting, request)) {
    }
}

RelayReadingPtr RelayPollCycle::carryOutRequests() {
    // Takes and clears the request in one step, so one raised from here on is kept for the next
    // call.
    const int request = request_.exchange(None);
    if (request == None)
        return nullptr;
    // A plain reset keeps the link state, so a lost link stays lost through it.
    startEpoch(request == LostLink ? RelayReading::Link::Lost : reading_.link);
    // Must follow startEpoch(), which clears the alarm list and would wipe the lost-link row.
    if (request == LostLink)
        alarms_.reportLostLink();
    relay_.alarmMask = alarms_.mask();
    return publish();
}

RelayReadingPtr RelayPollCycle::paused(bool on) {
    reading_.paused = on;
    return publish();
}

// What the relay held before is no longer known: its values, states, marks and scales wait for their next
// read. The values themselves stay for the power computation, as the speed and the rated currents' verdict.
void RelayPollCycle::startEpoch(RelayReading::Link link) {
    ++reading_.epoch;
    reading_.link = link;
    reading_.answered = false;
    reading_.delivered.reset();
    reading_.stateWord.reset();
    reading_.scales = {};
    reading_.heating.reset();
    reading_.power.reset();
    alarms_.cleared();
}

RelayReadingPtr RelayPollCycle::publish() {
    reading_.alarmMask = alarms_.mask();
    reading_.alarms = alarms_.alarms();
    reading_.alarmLamp = alarms_.lamp();
    reading_.time = QDateTime::currentDateTime();
    // A copy, so later cycles can go on changing reading_ while readers hold this one.
    auto reading = std::make_shared<const RelayReading>(reading_);
    relay_.publish(reading);
    return reading;
}

bool RelayPollCycle::readBlock(std::uint32_t reg, std::int32_t count, std::span<std::int32_t> values) {
    if (ending_())
        return false;
    const auto start = std::chrono::steady_clock::now();
    return counted(link_.readMany(address_, reg, count, values), start, true);
}

std::optional<std::int32_t> RelayPollCycle::readOne(std::uint32_t reg, bool tellsLink) {
    // A request held back by the ending is not counted and leaves linkOk as it was.
    if (ending_())
        return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    const LockedLink::Result result = link_.read(address_, reg);
    return counted(result, start, tellsLink) ? std::optional(result.value) : std::nullopt;
}

// The request in the line's statistics; one that tells the link's state also in linkOk and the link.
bool RelayPollCycle::counted(const LockedLink::Result& result, std::chrono::steady_clock::time_point start,
                             bool tellsLink) {
    RelayReading::LineStatistics& statistics = reading_.statistics;
    // Counted whatever the outcome. Failures of a kind not listed below appear only here, so the
    // other counters need not add up to the requests.
    ++statistics.requests;
    if (result.ok) {
        ++statistics.answers;
        statistics.lastAnswer = QDateTime::currentDateTime();
        statistics.roundTrip =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    } else if (result.failure == PanelLinkResult::noReply) {
        ++statistics.timeOuts;
    } else if (result.failure == PanelLinkResult::badCrc) {
        ++statistics.crcErrors;
    } else if (result.failure == PanelLinkResult::exception) {
        ++statistics.exceptions;
    }
    if (tellsLink) {
        relay_.linkOk = result.ok ? 1 : 0;
        // Overwritten by every request that tells the link's state, so the last one in the cycle
        // decides between Working and Failing, while `answered` stays true once any of them
        // succeeded.
        lastAnswered_ = result.ok;
        lastUnanswered_ = result.failure == PanelLinkResult::noReply;
        reading_.answered = reading_.answered || result.ok;
    }
    return result.ok;
}

void RelayPollCycle::deliver(int element, std::int32_t value) {
    reading_.values[static_cast<std::size_t>(element)] = value;
    reading_.delivered.set(static_cast<std::size_t>(element));
}

void RelayPollCycle::readMeasurements(std::uint32_t reg, int firstElement,
                                      std::initializer_list<std::uint32_t> skipped) {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(reg, Register::measurementsCount, values))
        return;
    int element = firstElement;
    for (int i = 0; i < Register::measurementsCount; ++i) {
        // A skipped register takes no element, so the rest move up: from register 120, registers
        // 120 to 122 fill elements 20 to 22, and 125 to 129 fill 23 to 27.
        if (std::find(skipped.begin(), skipped.end(), reg + static_cast<std::uint32_t>(i)) != skipped.end())
            continue;
        deliver(element, values[i]);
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
        // Phase 1, for example, takes values[2] and values[3], which are registers 143 and 144.
        factor[phase] = MeasureDecoding::powerFactor(word(values[2 * phase]), word(values[2 * phase + 1]));
        // If this cycle's block failed, these are the values of an earlier cycle, as a failed read
        // leaves them in place.
        current[phase] = reading_.values[Element::phaseCurrents + phase];
        voltage[phase] = reading_.values[Element::phaseVoltages + phase];
    }
    const MeasureDecoding::Power power = MeasureDecoding::power(current, voltage, factor);
    MeasureDecoding::storePower(power, reading_.values);
    // Marks elements 31 to 45 by hand, because storePower() gets only the values and not the
    // delivered bits.
    for (int element = RelayReading::kFirstPower; element < RelayReading::kValueCount; ++element)
        reading_.delivered.set(static_cast<std::size_t>(element));
    reading_.power = power;
    ++reading_.powerComputations;
}

void RelayPollCycle::readTemperaturesAndHeating() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(Register::temperatures, Register::temperaturesCount, values))
        return;
    for (int sensor = 1; sensor <= 2; ++sensor) {
        // Sensors are numbered from 1 but stored from 0: sensor 2 comes from values[1] and goes to
        // element 29 and sensors[1].
        const MeasureDecoding::Temperature t = MeasureDecoding::temperature(word(values[sensor - 1]), sensor);
        deliver(RelayReading::kFirstTemperature + sensor - 1, t.element);
        reading_.sensors[static_cast<std::size_t>(sensor - 1)] = t.sensor;
    }
    const std::uint32_t heating = MeasureDecoding::heating(word(values[2]), word(values[3]));
    deliver(Element::heatingPercent, MeasureDecoding::heatingPercent(heating));
    reading_.heating = heating;
}

void RelayPollCycle::readStateAndAlarms() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(Register::stateAndAlarms, Register::stateAndAlarmsCount, values))
        return;
    const auto stateWord = static_cast<std::uint32_t>(word(values[0]));
    reading_.stateWord = stateWord;
    reading_.highSpeed = MeasureDecoding::bit(stateWord, Bit::highSpeed);
    // The low word comes first here, unlike the heating's: 0x0001 followed by 0x0002 gives
    // 0x00020001.
    const std::uint32_t alarmWord = word(values[1]) | (static_cast<std::uint32_t>(word(values[2])) << 16);
    // noStart is still the verdict of the last successful read of the rated currents, since that
    // read comes later in a cycle.
    alarms_.update(stateWord, alarmWord, reading_.noStart);
    relay_.alarmMask = alarms_.mask();
}

void RelayPollCycle::readRatedCurrents() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(Register::ratedCurrents, Register::ratedCurrentsCount, values))
        return;
    RelayReading::Scales& scales = reading_.scales;
    scales.ratedCurrents = {values[0], values[1]};
    // Uses the speed from the last state word, which readStateAndAlarms() reads earlier in the
    // same cycle.
    const std::int32_t rated = reading_.highSpeed ? values[1] : values[0];
    // A rated current of zero keeps the scale found before, so currentScale is never zero, though
    // it may be empty after a new epoch.
    if (rated != 0)
        scales.currentScale = rated;
    reading_.noStart = values[0] == 0 || values[1] == 0;
    scales.averagingTime = values[3];
}

void RelayPollCycle::readLineVoltageThresholds() {
    std::array<std::int32_t, kBlockCapacity> values{};
    if (!readBlock(Register::lineVoltageThresholds, Register::lineVoltageThresholdsCount, values))
        return;
    // The block covers registers 174 to 177, so values[3] is the upper mark and values[0] the
    // lower; the pair holds the upper one first.
    reading_.scales.lineVoltageMarks = {values[3], values[0]};
}

void RelayPollCycle::readAutoRecloseDelay() {
    // This request tells the link's state and comes last in a full cycle, so its outcome then
    // decides the link. A failure keeps the delay known before.
    if (const std::optional<std::int32_t> delay = readOne(Register::autoRecloseDelay, true))
        reading_.scales.autoRecloseDelay = *delay;
}
