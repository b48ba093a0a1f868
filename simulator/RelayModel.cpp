/*
 * Steps a motor, its supply and the relay guarding them through fixed time ticks and keeps the
 * result in 16-bit registers that a master reads and writes. A tick moves the motor state first,
 * derives currents, voltages, heat and temperatures from it, writes them to the register map, and
 * then judges alarms mostly from those registers. Held values overlay the map, so a forced reading
 * can trip an alarm like a simulated one. Trips latch bits in latched_, which stop the motor and
 * refuse new starts until a reset, a restart or the auto-reclose clears them.
 */
#include "RelayModel.h"

#include "RelayRegisters.h"
#include "SimulatorStrings.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace RelayRegister;
using namespace ModbusException;

namespace {

constexpr double kNominalPhaseVoltage = 220.0;
constexpr double kHeatingFull = 1100000.0; // register value of 100 % heating
// Divided by kHeatingFull this caps heat_ at 10.0, ten times the trip level.
constexpr double kHeatingLimit = 11000000.0;
constexpr double kNever = std::numeric_limits<double>::infinity();
const std::complex<double> kA = std::polar(1.0, 2.0 * M_PI / 3.0); // the 120 degree operator

// Symmetrical components of three phasors at their ideal angles: zero, positive, negative sequence.
std::array<double, 3> sequenceComponents(const std::array<double, 3>& magnitude) {
    // Phase b is turned to 240 degrees and c to 120, so three equal magnitudes give only a
    // positive sequence. With 30, 30 and 0 A the result is 10 zero, 20 positive and 10 negative.
    std::complex<double> a = magnitude[0], b = magnitude[1] * kA * kA, c = magnitude[2] * kA;
    return {std::abs(a + b + c) / 3.0, std::abs(a + kA * b + kA * kA * c) / 3.0,
            std::abs(a + kA * kA * b + kA * c) / 3.0};
}

std::uint16_t bit(int n) { return static_cast<std::uint16_t>(1u << n); }

} // namespace

// The registers and settings must be in the map before stop() and tick() run, since these read
// settings. The random draws come in a fixed order: adding or moving one changes every later value
// for the same seed.
RelayModel::RelayModel(const SettingsTable& table, bool liftMotor, std::uint32_t seed, Scenario scenario)
    : lift_(liftMotor), firmware_(table.firmware()), scenario_(scenario), rng_(seed) {
    map_.add(kOperatingHigh);
    map_.add(kOperatingLow);
    map_.addRange(kPhaseCurrent, kHeatingLow);
    if (firmware_ >= 25)
        map_.addRange(kPowerFactor, kPowerFactor + 5);
    map_.add(kJournalPosition);
    map_.addSettings(table.rows());
    map_.add(table.versionRegister(), static_cast<std::uint16_t>(firmware_));
    if (firmware_ >= 26)
        map_.add(kCommand);
    map_.addRange(kStateWord, kAlarmWordHigh);
    map_.addRange(kJournal, kJournal + 4 * kJournalEntries - 1);
    map_.addRange(kAlarmValue, kAlarmValue + kAlarmsWithValue - 1);

    for (int k = 0; k < 3; ++k) {
        voltageSkew_[k] = uniform(-0.008, 0.008);
        currentSkew_[k] = uniform(-0.025, 0.025);
    }
    ambient_ = uniform(18, 26);
    insulation_ = uniform(120, 250);
    operatingSeconds_ = 60.0 * std::floor(uniform(20000, 90000));
    if (scenario_ != Scenario::Idle) {
        // A relay from the field: a few alarms of its past in the journal.
        const std::array<std::array<int, 3>, 3> past{{{AlarmBit::kUnderVoltage, 311, 5210},
                                                      {AlarmBit::kThermalOverload, 100, 2900},
                                                      {AlarmBit::kOverheat1, 134, 75}}};
        // Runs from the oldest alarm to the latest, because addJournalEntry() takes each entry as
        // the newest. operatingSeconds_ has to be drawn before this, as the stamps are counted
        // back from it.
        for (const auto& [code, value, age] : past)
            addJournalEntry({code, value, operatingMinutes() - age});
    }
    stop(uniform(1, 2));
    scheduleDisturbance();
    // One full tick fills the measurement and state registers, so the first read does not find
    // them unset.
    tick();
}

// The generator's 32-bit output is divided by 2^32, so the fraction stays below 1. The choice of a
// disturbance relies on this to keep its array index in range.
double RelayModel::uniform(double from, double to) { return from + (to - from) * (rng_() / 4294967296.0); }

std::uint8_t RelayModel::read(int start, int count, std::vector<std::uint16_t>& values) {
    std::uint8_t code = map_.read(start, count, values);
    // Only a read the map accepts is overlaid. held_ is ordered by register, so the walk starts at
    // the first held one in the range and stops after it: start 100, count 4 covers 100 to 103.
    if (code == kNone)
        for (auto held = held_.lower_bound(start); held != held_.end() && held->first < start + count; ++held)
            values[static_cast<std::size_t>(held->first - start)] = held->second;
    return code;
}

std::uint16_t RelayModel::value(int reg) const {
    auto held = held_.find(reg);
    return held != held_.end() ? held->second : map_.get(reg);
}

std::uint8_t RelayModel::write(int reg, std::uint16_t value) {
    // Commands act at once and are not stored. On a relay without the command register the write
    // falls through to the settings path like any other register.
    if (reg == kCommand && map_.has(kCommand)) {
        if (map_.row(kNetworkCommands) && setting(kNetworkCommands) == 0)
            return kIllegalFunction; // a relay told to take no commands from the line
        if (value == kResetAlarms)
            resetAlarms();
        else if (value == kRestart)
            restart();
        else
            return kIllegalValue;
        return kNone;
    }
    return map_.writeSetting(reg, value);
}

void RelayModel::advance(double seconds) {
    // A call with 0.25 s runs two ticks and leaves 0.05 s in carry_. The tolerance below can leave
    // carry_ a hair under zero, which the next call makes up.
    carry_ += seconds;
    while (carry_ >= kTick - 1e-9) { // tolerates the rounding of sums of tenths
        carry_ -= kTick;
        tick();
    }
}

// The order matters: protect() reads the registers that writeMeasurements() has just filled,
// updateAutoReclose() needs the conditions protect() found, and writeState() must come last to
// show this tick's trips.
void RelayModel::tick() {
    if (silentTicks_ > 0) {
        // The last silent tick runs a full one as well, so the registers are fresh at the moment
        // the relay answers again. Until then neither the motor nor the operating time moves on.
        if (--silentTicks_ == 0)
            tick();
        return;
    }
    operatingSeconds_ += kTick;
    driveScenario();
    updateCurrents();
    updateVoltages();
    updateThermal();
    updateSensors();
    writeMeasurements();
    protect();
    updateAutoReclose();
    writeState();
}

// ---- motor and scenario ----

// Whole amperes.
double RelayModel::ratedCurrent(bool highSpeed) const {
    return setting(highSpeed ? kRatedCurrentHigh : kRatedCurrentLow);
}

// Gives the first reason that applies, or nothing when the start may go ahead. Manual starts and
// the scenario's own starts both pass through here.
std::optional<std::string> RelayModel::startRefusal(bool highSpeed) const {
    if (!responsive())
        return SimulatorText::refusedRestarting;
    if (latched_ != 0)
        return SimulatorText::refusedAlarm;
    if (coolingLeft_ > 0)
        return SimulatorText::refusedCooling;
    if (ratedCurrent(highSpeed) <= 0)
        return SimulatorText::refusedNoRating;
    return std::nullopt;
}

bool RelayModel::startMotor(bool highSpeed, std::string& why) {
    if (auto refusal = startRefusal(highSpeed)) {
        why = *refusal;
        return false;
    }
    beginStart(highSpeed);
    // In the idle scenario nothing else would end or repeat the run, so the motor keeps running
    // until it is stopped or trips. In the other scenarios a start by hand gets a random length
    // like the rest.
    manualRun_ = scenario_ == Scenario::Idle;
    return true;
}

void RelayModel::stopMotor() { stop(uniform(6, 15)); }

// The motor's present phase and a disturbance in progress carry on; only the time to the next
// disturbance is drawn anew.
void RelayModel::setScenario(Scenario scenario) {
    scenario_ = scenario;
    manualRun_ = false;
    scheduleDisturbance();
}

void RelayModel::beginStart(bool highSpeed) {
    motor_ = Motor::Starting;
    highSpeed_ = highSpeed;
    phaseTime_ = 0;
    phaseLength_ = uniform(1.2, 3.0);
    load_ = uniform(0.7, 0.9);
    // Fixed here for the motor itself, so a later change of the rating setting moves the
    // protection thresholds but not the current the motor draws.
    motorRated_ = ratedCurrent(highSpeed);
    // The ratio is in tenths: a setting of 60 with a rating of 10 A gives 60 A, spread to between
    // 54 and 63 A.
    startPeak_ = setting(kStartCurrentRatio) / 10.0 * ratedCurrent(highSpeed) * uniform(0.9, 1.05);
    if (map_.row(kStartCount))
        map_.set(kStartCount, static_cast<std::uint16_t>(map_.get(kStartCount) + 1));
}

void RelayModel::stop(double pause) {
    motor_ = Motor::Stopped;
    highSpeed_ = false;
    phaseTime_ = 0;
    phaseLength_ = pause;
    manualRun_ = false;
    // These two faults show only in the motor's current and suspend the planned end of the run, so
    // they end with it. The others run out on their own time.
    if (disturbance_ == Disturbance::Overload || disturbance_ == Disturbance::PhaseLoss)
        disturbance_ = Disturbance::None;
}

void RelayModel::scheduleDisturbance() { nextDisturbance_ = scenario_ == Scenario::Alarms ? uniform(25, 60) : kNever; }

void RelayModel::driveScenario() {
    phaseTime_ += kTick;
    if (motor_ == Motor::Starting && phaseTime_ >= phaseLength_) {
        lastStartTime_ = phaseTime_;
        lastStartPeak_ = startPeak_;
        motor_ = Motor::Running;
        phaseTime_ = 0;
        // A lift travels at high speed and comes in at low speed; other drives run at one speed.
        phaseLength_ = manualRun_ ? kNever : lift_ && highSpeed_ ? uniform(8, 20) : uniform(20, 45);
    } else if (motor_ == Motor::Running && phaseTime_ >= phaseLength_) {
        // A lift's run has two parts: the high-speed travel ends in 2 to 4 s at low speed with the
        // low-speed rating, and only the end of that part stops the motor.
        if (lift_ && highSpeed_) {
            highSpeed_ = false;
            motorRated_ = ratedCurrent(false);
            phaseTime_ = 0;
            phaseLength_ = uniform(2, 4);
        } else {
            stop(uniform(6, 15));
        }
    } else if (motor_ == Motor::Stopped && scenario_ != Scenario::Idle && phaseTime_ >= phaseLength_) {
        if (!startRefusal(lift_))
            beginStart(lift_);
        else
            phaseLength_ = phaseTime_ + 5; // tries again a little later
    }

    // The time left is counted down only while a disturbance is active, as the left side of the
    // condition is tested first.
    if (disturbance_ != Disturbance::None && (disturbanceLeft_ -= kTick) <= 0)
        disturbance_ = Disturbance::None;
    // nextDisturbance_ counts running time only, so pauses and starts do not bring a disturbance
    // nearer.
    if (scenario_ == Scenario::Alarms && motor_ == Motor::Running && (nextDisturbance_ -= kTick) <= 0) {
        static constexpr std::array kinds{Disturbance::Overload,   Disturbance::VoltageSag, Disturbance::Imbalance,
                                          Disturbance::EarthFault, Disturbance::PhaseLoss,  Disturbance::Overheat};
        // The draw lies from 0 to just under 6 and the cast cuts it to 0 to 5, giving each kind
        // the same chance.
        disturbance_ = kinds[static_cast<std::size_t>(uniform(0, kinds.size()))];
        // Durations in seconds. The 45 s of Overheat also appear in updateSensors(), which works
        // out the elapsed time from them; change both together.
        disturbanceLeft_ = disturbance_ == Disturbance::Overload ? 120 : disturbance_ == Disturbance::Overheat ? 45 : 10;
        if (disturbance_ == Disturbance::Overload || disturbance_ == Disturbance::PhaseLoss)
            phaseLength_ = kNever; // keeps running until the relay trips
        scheduleDisturbance();
    }
}

// ---- measurements ----

void RelayModel::updateCurrents() {
    // A start decays from startPeak_ towards the load current: with 10 A rated, load 0.8 and a 60
    // A peak it ends near 10.6 A. An overload runs at 1.8 times the pickup, so the heat heads for
    // 3.24 and must pass the trip level of 1.
    double rated = motorRated_;
    double level = 0;
    if (motor_ == Motor::Starting)
        level = rated * load_ + (startPeak_ - rated * load_) * std::exp(-3.0 * phaseTime_ / phaseLength_);
    else if (motor_ == Motor::Running)
        level = rated * (disturbance_ == Disturbance::Overload ? 1.8 * setting(kOverloadRatio) / 10.0 : load_);
    for (std::size_t k = 0; k < 3; ++k) {
        double i = level * (1 + currentSkew_[k]) * (1 + uniform(-0.01, 0.01));
        if (disturbance_ == Disturbance::PhaseLoss && k == 2)
            i = 0;
        current_[k] = std::max(0.0, i);
        // Time constant of a first-order average, in seconds. A setting of 10 closes 1 % of the
        // gap per tick; the minimum of 1 keeps a zero setting from dividing by zero.
        double averagingTime = std::max(1, setting(kAveragingTime));
        average_[k] += (current_[k] - average_[k]) * kTick / averagingTime;
        largestAverage_[k] = std::max(largestAverage_[k], average_[k]);
        double target = motor_ == Motor::Running    ? 0.83 + currentSkew_[k] / 2 + uniform(-0.005, 0.005)
                        : motor_ == Motor::Starting ? 0.35 + 0.4 * phaseTime_ / phaseLength_
                                                    : 0.0;
        powerFactor_[k] = std::clamp(target, 0.0, 1.0);
    }
    zeroSequenceCurrent_ = sequenceComponents(current_)[0];
    // The setting is in tenths of an ampere, so the added current alone is one and a half times
    // the threshold: a setting of 50 adds 7.5 A.
    if (disturbance_ == Disturbance::EarthFault && motor_ != Motor::Stopped)
        zeroSequenceCurrent_ += 1.5 * setting(kEarthFaultCurrent) / 10.0;
}

void RelayModel::updateVoltages() {
    frequency_ = std::clamp(frequency_ + uniform(-0.01, 0.01), 49.9, 50.1);
    double dip = motor_ == Motor::Starting ? 0.975 : 1.0;
    for (std::size_t k = 0; k < 3; ++k) {
        double u = kNominalPhaseVoltage * (1 + voltageSkew_[k]) * dip + uniform(-0.6, 0.6);
        if (disturbance_ == Disturbance::VoltageSag)
            u *= 0.8;
        if (disturbance_ == Disturbance::Imbalance && k == 1)
            u *= 0.8;
        voltage_[k] = u;
    }
    if (motor_ == Motor::Stopped)
        insulation_ = std::clamp(insulation_ + uniform(-0.5, 0.5), 80.0, 300.0);
}

void RelayModel::updateThermal() {
    // A thermal class of 10 gives a time constant of 120 s. While the motor is on, heat_ moves
    // towards the square of current over pickup; a stopped motor cools four times more slowly.
    double tau = 12.0 * std::max(1, setting(kThermalClass));
    // The floor of 0.1 A keeps the division below defined when the rating or the ratio is zero.
    double pickup = std::max(0.1, setting(kOverloadRatio) / 10.0 * ratedCurrent(highSpeed_));
    double x = (current_[0] + current_[1] + current_[2]) / 3.0 / pickup;
    if (motor_ != Motor::Stopped)
        heat_ += (x * x - heat_) * kTick / tau;
    else
        heat_ -= heat_ * kTick / (4 * tau);
    heat_ = std::clamp(heat_, 0.0, kHeatingLimit / kHeatingFull);
    if (coolingLeft_ > 0)
        coolingLeft_ = std::max(0.0, coolingLeft_ - kTick);
}

void RelayModel::updateSensors() {
    double winding = ambient_ + 75 * heat_;
    double bearing = ambient_ + 4 + 15 * heat_;
    if (disturbance_ == Disturbance::Overheat) // climbs 3 degrees a second to a little above the threshold
        bearing = std::min(bearing + 3.0 * (45 - disturbanceLeft_), setting(RelayRegister::kTemperatureLimit2) + 15.0);
    // A held temperature replaces the computed one on each tick until setSensor() is called
    // without one.
    sensors_[0].temperature = sensors_[0].heldTemperature.value_or(winding);
    sensors_[1].temperature = sensors_[1].heldTemperature.value_or(bearing);
}

void RelayModel::put(int reg, double value) {
    // Rounds to the nearest whole number and limits it to 16 bits, so negative values become 0.
    // Readings that may be negative must not go through here.
    map_.set(reg, static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L)));
}

void RelayModel::putTimer(int reg, bool running, double seconds) {
    // Rounding up shows 1 until the last fraction of a second is gone. The cap one below kNoTimer
    // keeps a very long time from reading as no timer.
    put(reg, running ? std::min(std::ceil(seconds), kNoTimer - 1.0) : kNoTimer);
}

void RelayModel::writeSensor(int reg, const SensorState& sensor, int typeSetting) {
    switch (setting(typeSetting) == 0 ? Sensor::Off : sensor.state) {
    case Sensor::Shorted: put(reg, kSensorShorted); break;
    case Sensor::Open: put(reg, kSensorOpen); break;
    case Sensor::Off: put(reg, kSensorOff); break;
    // Bypasses put() to keep the sign: -5 degrees is stored as 65531 in two's complement, which
    // protect() turns back into -5.
    case Sensor::Normal: map_.set(reg, static_cast<std::uint16_t>(std::lround(sensor.temperature))); break;
    }
}

void RelayModel::writeMeasurements() {
    auto mean = [](const std::array<double, 3>& v) { return (v[0] + v[1] + v[2]) / 3.0; };
    for (int k = 0; k < 3; ++k) {
        auto i = static_cast<std::size_t>(k);
        put(kPhaseCurrent + k, current_[i] * 10);
        put(kAverageCurrent + k, average_[i] * 10);
        put(kLargestAverage + k, largestAverage_[i] * 10);
        put(kPhaseVoltage + k, voltage_[i]);
        double a = voltage_[i], b = voltage_[(i + 1) % 3];
        // Law of cosines for phases 120 degrees apart: 220 V and 220 V give 381 V.
        put(kLineVoltage + k, std::sqrt(a * a + b * b + a * b));
        int c = static_cast<int>(std::lround(powerFactor_[i] * 1000));
        if (map_.has(kPowerFactor)) {
            // Thousandths split into bytes, low byte in the first register: 0.830 becomes 830,
            // stored as 62 and 3.
            put(kPowerFactor + 2 * k, c & 0xFF);
            put(kPowerFactor + 2 * k + 1, c >> 8);
        }
    }
    double pickup = setting(kOverloadRatio) / 10.0 * ratedCurrent(highSpeed_);
    double meanCurrent = mean(current_);
    auto voltages = sequenceComponents(voltage_);
    put(kZeroSequenceCurrent, zeroSequenceCurrent_ * 10);
    put(kStartCurrent, lastStartPeak_ * 10);
    put(kOverloadCurrent, meanCurrent > pickup ? meanCurrent * 10 : 0);
    put(kStartTime, lastStartTime_);
    put(kNegativeSequenceCurrent, sequenceComponents(current_)[2] * 10);
    put(kPositiveSequenceVoltage, voltages[1]);
    put(kNegativeSequenceVoltage, voltages[2]);
    put(kZeroSequenceVoltage, voltages[0]);
    put(kFrequency, frequency_ * 10);
    double x = pickup > 0 ? meanCurrent / pickup : 0;
    double tau = 12.0 * std::max(1, setting(kThermalClass));
    // Solves the heating step of updateThermal() for the time to reach 1. With a current of 1.8
    // times the pickup, heat 0.44 and a time constant of 120 s this gives 26.8, shown as 27 s.
    // Outside its conditions the formula may have no finite value, but putTimer() then ignores it.
    putTimer(kTimeToOverloadTrip, x > 1 && heat_ < 1, tau * std::log((x * x - heat_) / (x * x - 1)));
    putTimer(kAutoRecloseLeft, autoReclose_, autoRecloseLeft_);
    putTimer(kCoolingLeft, coolingLeft_ > 0, coolingLeft_);
    put(kInsulation, insulation_ * 10);
    writeSensor(kTemperature1, sensors_[0], kSensorType1);
    writeSensor(kTemperature2, sensors_[1], kSensorType2);
    auto heating = static_cast<std::uint32_t>(std::lround(heat_ * kHeatingFull));
    // Full heating, 1100000, does not fit one register: it is stored as 16 in the high word and
    // 51424 in the low word.
    map_.set(kHeatingHigh, static_cast<std::uint16_t>(heating >> 16));
    map_.set(kHeatingLow, static_cast<std::uint16_t>(heating & 0xFFFF));
}

// ---- protections ----

void RelayModel::check(int bitNo, bool present, int value, double delay) {
    auto b = static_cast<std::size_t>(bitNo);
    // Recorded even without a fault, so raiseAlarm() has a present value to log.
    measured_[b] = value;
    if (!present) {
        conditionTime_[b] = 0;
        return;
    }
    conditions_ |= 1u << bitNo;
    conditionTime_[b] += kTick;
    // The condition must hold without a break: a delay of 0.5 s trips on the fifth tick, a delay
    // of 0 on the first. A latched alarm does not trip again, but its condition bit still holds
    // back the auto-reclose.
    if (conditionTime_[b] >= delay - 1e-9 && !(latched_ & (1u << bitNo)))
        trip(bitNo, value);
}

void RelayModel::protect() {
    using namespace AlarmBit;
    // Goes through value(), so a register held by setRegister() is judged in place of the
    // simulated one. The thermal check uses heat_ itself, so holding the heating registers trips
    // nothing.
    auto reg = [this](int r) { return static_cast<int>(value(r)); };
    auto temperature = [this](int r) { return static_cast<int>(static_cast<std::int16_t>(value(r))); };
    // Tenths of an ampere, as the currents; 64 bits, as settings at their register limit overflow 32-bit products.
    const std::int64_t rated = 10LL * setting(highSpeed_ ? kRatedCurrentHigh : kRatedCurrentLow);
    int i1 = reg(kPhaseCurrent), i2 = reg(kPhaseCurrent + 1), i3 = reg(kPhaseCurrent + 2);
    int maxI = std::max({i1, i2, i3}), minI = std::min({i1, i2, i3});
    int u1 = reg(kLineVoltage), u2 = reg(kLineVoltage + 1), u3 = reg(kLineVoltage + 2);
    int maxU = std::max({u1, u2, u3}), minU = std::min({u1, u2, u3});
    bool on = motor_ != Motor::Stopped, running = motor_ == Motor::Running;
    auto seconds = [this](int r) { return setting(r) / 10.0; };

    conditions_ = 0;
    // Currents and the ratio are in tenths: with 10 A rated and a ratio of 80, rated is 100 and
    // the trip needs maxI above 800, which is 80 A.
    check(kOvercurrent, rated > 0 && maxI * 10 > setting(kCutoffRatio) * rated, maxI, seconds(kCutoffDelay));
    check(kThermalOverload, heat_ >= 1.0, static_cast<int>(heat_ * 100), 0);
    check(kEarthFault, reg(kZeroSequenceCurrent) > setting(kEarthFaultCurrent), reg(kZeroSequenceCurrent),
          seconds(kEarthFaultDelay));
    check(kRatioExceeded, running && rated > 0 && maxI * 100 > setting(kRunningRatio) * rated,
          rated > 0 ? static_cast<int>(maxI * 100 / rated) : 0, 0.5);
    check(kNegativeSequence, on && reg(kNegativeSequenceCurrent) * 100 > setting(kNegativeSequencePercent) * rated,
          reg(kNegativeSequenceCurrent), seconds(kNegativeSequenceDelay));
    check(kMinCurrent, running && setting(kMinCurrentPercent) > 0 && minI * 100 < setting(kMinCurrentPercent) * rated,
          minI, seconds(kMinCurrentDelay));
    check(kLongStart, motor_ == Motor::Starting && phaseTime_ > setting(kStartTimeLimit), maxI, 0);
    check(kRotorBlock,
          motor_ == Motor::Starting && phaseTime_ > setting(kStartTimeLimit) / 2.0 &&
              maxI * 10 > setting(kRotorBlockRatio) * rated,
          maxI, 0);
    // The simulated current of a stopped motor is zero, so it takes a held current register to
    // bring this alarm about.
    check(kCurrentWithRelayOpen, !on && maxI > setting(kOpenRelayCurrent), maxI, 0.5);
    check(kUnderVoltage, minU < setting(kLowerLineVoltage), minU, seconds(kVoltageDelay));
    check(kOverVoltage, maxU > setting(kUpperLineVoltage), maxU, seconds(kVoltageDelay));
    check(kImbalance, maxU - minU > setting(kImbalanceLimit), maxU - minU, seconds(kImbalanceDelay));
    check(kLowInsulation, !on && setting(kInsulationCheck) != 0 && reg(kInsulation) < setting(kMinInsulation),
          reg(kInsulation), 1.0);
    const std::array<int, 2> sensorRegs{kTemperature1, kTemperature2};
    const std::array<int, 2> limits{kTemperatureLimit1, kTemperatureLimit2};
    const std::array<int, 2> overheat{kOverheat1, kOverheat2};
    for (std::size_t s = 0; s < 2; ++s) {
        int raw = reg(sensorRegs[s]);
        int base = s == 0 ? kSensor1Shorted : kSensor2Shorted;
        // The fault codes share the register with the temperature and must be sorted out first, or
        // a broken sensor could pass for a reading. The bit for an open sensor has to follow the
        // one for a shorted sensor, as base + 1 is used below.
        bool special = raw == kSensorShorted || raw == kSensorOpen || raw == kSensorOff;
        check(overheat[s], !special && temperature(sensorRegs[s]) > setting(limits[s]), temperature(sensorRegs[s]), 1.0);
        check(base, raw == kSensorShorted, 0, 0.5);
        check(base + 1, raw == kSensorOpen, 0, 0.5);
    }
    // One phase below 5 % of the rating while another carries more than half of it: with 10 A
    // rated, under 0.5 A and over 5 A.
    check(kPhaseLoss, on && rated > 0 && minI * 20 < rated && maxI * 2 > rated, minI, 0.5);
}

void RelayModel::trip(int bitNo, int value) {
    latched_ |= 1u << bitNo;
    if (bitNo < kAlarmsWithValue)
        put(kAlarmValue + bitNo, value);
    addJournalEntry({bitNo, value, operatingMinutes()});
    if (map_.row(kTripCount))
        map_.set(kTripCount, static_cast<std::uint16_t>(map_.get(kTripCount) + 1));
    if (motor_ != Motor::Stopped)
        stop(uniform(6, 15));
    bool thermal = bitNo == AlarmBit::kThermalOverload;
    if (thermal)
        coolingLeft_ = setting(kCoolingTime);
    int delay = setting(kAutoRecloseDelay);
    // A thermal trip recloses only if its own setting allows it; with a delay of 0 an alarm stays
    // latched until it is cleared. A further trip that may reclose starts the delay afresh.
    if (delay > 0 && (!thermal || setting(kAutoRecloseAfterOverload) != 0)) {
        autoReclose_ = true;
        autoRecloseLeft_ = delay;
    }
}

void RelayModel::updateAutoReclose() {
    if (!autoReclose_)
        return;
    if (latched_ == 0) {
        autoReclose_ = false;
        return;
    }
    // The countdown pauses here and later goes on from where it stood.
    if (conditions_ != 0 || coolingLeft_ > 0)
        return; // waits for the fault to go
    autoRecloseLeft_ -= kTick;
    if (autoRecloseLeft_ <= 1e-9) {
        autoReclose_ = false;
        // Clears every latched alarm but starts no motor; the scenario does that once
        // startRefusal() has no objection.
        latched_ = 0;
    }
}

void RelayModel::raiseAlarm(int bitNo, std::optional<int> value) {
    trip(bitNo, value.value_or(measured_[static_cast<std::size_t>(bitNo)]));
    // Shows the alarm in the registers at once instead of at the next tick.
    writeState();
}

void RelayModel::clearAlarm(int bitNo) {
    // The condition's elapsed time is kept, so a fault that is still present trips again on the
    // next tick. resetAlarms() zeroes these times, and there the delay runs in full first.
    latched_ &= ~(1u << bitNo);
    writeState();
}

void RelayModel::resetAlarms() {
    // Heat and the cooling time stay, so after a thermal trip a start is still refused until the
    // cooling has run out.
    latched_ = 0;
    autoReclose_ = false;
    conditionTime_.fill(0);
    writeState();
}

void RelayModel::restart() {
    stop(uniform(6, 15));
    // Comes to 30 ticks. Rounding guards against a quotient that lands just under the whole
    // number. The journal, the heat and the operating time survive the restart.
    silentTicks_ = static_cast<int>(std::lround(kRestartSilence / kTick));
    latched_ = 0;
    autoReclose_ = false;
    conditionTime_.fill(0);
    average_.fill(0);
    largestAverage_.fill(0);
}

// ---- registers ----

void RelayModel::writeState() {
    std::uint16_t state = 0;
    bool functional = false;
    switch (setting(kFunctionalRelayMode)) {
    case 1: functional = motor_ == Motor::Running; break;
    case 2: functional = latched_ != 0; break;
    case 3: functional = latched_ == 0; break;
    default: break;
    }
    if (latched_ != 0)
        state |= bit(StateBit::kAlarm);
    if (motor_ != Motor::Stopped)
        state |= bit(StateBit::kMotorRelay) | bit(StateBit::kStartCommand);
    if (functional)
        state |= bit(StateBit::kFunctionalRelay);
    if (autoReclose_)
        state |= bit(StateBit::kAutoReclose);
    if (motor_ != Motor::Stopped && highSpeed_)
        state |= bit(StateBit::kHighSpeed);
    map_.set(kStateWord, state);
    map_.set(kAlarmWordLow, static_cast<std::uint16_t>(latched_ & 0xFFFF));
    map_.set(kAlarmWordHigh, static_cast<std::uint16_t>(latched_ >> 16));
    // writeMeasurements() wrote this timer before the trips and the countdown of the same tick, so
    // it is written again here.
    putTimer(kAutoRecloseLeft, autoReclose_, autoRecloseLeft_);
    long minutes = operatingMinutes();
    // The split is by 256, not by 65536: 90000 minutes are stored as 351 and 144.
    put(kOperatingHigh, static_cast<double>(minutes / 256));
    put(kOperatingLow, static_cast<double>(minutes % 256));
    writeJournal();
}

// The newest entry lies one past the position in register 147, the older ones after it: read from there on,
// the journal comes newest first. Each new entry takes the position's own place and the position moves back.
void RelayModel::addJournalEntry(const JournalEntry& entry) {
    journal_[static_cast<std::size_t>(journalPosition_)] = entry;
    // Adding kJournalEntries - 1 steps back without going negative, so 0 wraps to 4. The first
    // entry takes slot 4, the next slot 3, and a sixth overwrites the oldest.
    journalPosition_ = (journalPosition_ + kJournalEntries - 1) % kJournalEntries;
}

void RelayModel::writeJournal() {
    map_.set(kJournalPosition, static_cast<std::uint16_t>(journalPosition_));
    for (int i = 0; i < kJournalEntries; ++i) {
        const JournalEntry& e = journal_[static_cast<std::size_t>(i)];
        int reg = kJournal + 4 * i;
        // The registers hold an alarm's age, not its time, so the whole journal is rewritten as
        // the operating time grows. An age of 2900 minutes is stored as 11 and 84.
        long age = std::max(0L, operatingMinutes() - e.stampMinutes);
        map_.set(reg, e.code < 0 ? 0xFFFF : static_cast<std::uint16_t>(e.code));
        put(reg + 1, e.code < 0 ? 0 : e.value);
        put(reg + 2, e.code < 0 ? 0 : static_cast<double>(age / 256));
        put(reg + 3, e.code < 0 ? 0 : static_cast<double>(age % 256));
    }
}

bool RelayModel::setRegister(int reg, std::uint16_t value) {
    if (!map_.has(reg))
        return false;
    if (map_.row(reg))
        map_.set(reg, value);
    else
        held_[reg] = value;
    return true;
}

void RelayModel::release(int reg) { held_.erase(reg); }

void RelayModel::releaseAll() { held_.clear(); }

void RelayModel::setSensor(int sensor, Sensor state, std::optional<int> temperature) {
    // `sensor` must be 0 or 1, as the index is not checked.
    SensorState& s = sensors_[static_cast<std::size_t>(sensor)];
    s.state = state;
    s.heldTemperature = temperature;
    if (temperature)
        s.temperature = *temperature;
    writeSensor(sensor == 0 ? kTemperature1 : kTemperature2, s, sensor == 0 ? kSensorType1 : kSensorType2);
}
