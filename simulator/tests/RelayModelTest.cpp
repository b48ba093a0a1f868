/*
 * Drives a simulated relay through made-up time and checks its registers as a control panel would
 * decode them. The small helpers turn register pairs and bits into plain numbers, and readJournal
 * puts the fault journal in time order. A typical test builds a relay, sets it up through
 * setRegister, startMotor or raiseAlarm, lets time pass with advance(seconds) and then reads
 * registers back. Tests share no state, since each one builds its own relays. Alarms raised by
 * hand show at once, while the tests take a short advance before they look at the timers.
 */
#include "RelayRegisters.h"
#include "TestRelay.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace RelayRegister;

// The high register is widened before the shift, because a 16-bit value shifted as a plain int
// could run into the sign bit. Example: 1100000 is read as high 16 and low 51424, since 16 * 65536
// + 51424 = 1100000.
std::uint32_t heating(const RelayModel& r) { return (std::uint32_t(r.value(kHeatingHigh)) << 16) | r.value(kHeatingLow); }
// The low register carries at 256, not at 65536, so high 2 and low 10 mean 522 minutes.
long operatingMinutes(const RelayModel& r) { return r.value(kOperatingHigh) * 256L + r.value(kOperatingLow); }
// Bits count from 0 at the low end: a state word of 9 has bits 0 and 3 set.
bool stateBit(const RelayModel& r, int bit) { return (r.value(kStateWord) >> bit) & 1; }
// Bit n of the joined word is the alarm with code n. Codes from 16 up live in the high register,
// so alarm 24 is bit 8 there.
std::uint32_t alarmWord(const RelayModel& r) { return r.value(kAlarmWordLow) | (std::uint32_t(r.value(kAlarmWordHigh)) << 16); }
// Tells a sensor state from a temperature: a raw reading within 9 of 1000, 2000 or 5000 is a code.
// Negative temperatures arrive as large unsigned numbers, such as 65486 for -50, and fall outside
// these bands.
bool sensorCode(int raw) { return (raw >= 991 && raw <= 1009) || (raw >= 1991 && raw <= 2009) || (raw >= 4991 && raw <= 5009); }

// One decoded journal entry. The code counts from 0 like the alarm bits, and the minutes give the
// moment of the alarm rather than its age.
struct JournalRead {
    int code, value;
    long minutes; // on the operating-time clock, as the panel computes it
};

// The journal as the panel reads it: after position P come P+1, ..., wrapping at 5, P last.
std::vector<JournalRead> readJournal(const RelayModel& r) {
    std::vector<JournalRead> out;
    int i = r.value(kJournalPosition);
    for (int n = 0; n < kJournalEntries; ++n) {
        // Stepping before reading makes P+1 the first slot and P the last. With P = 2 the order is
        // 3, 4, 0, 1, 2.
        i = i + 1 >= kJournalEntries ? 0 : i + 1;
        // An entry takes four registers: code, value, then its age in minutes as a high and a low
        // part in base 256.
        int reg = kJournal + 4 * i;
        // Real codes are 0 to 31, one for each alarm bit, so a larger number marks an empty slot
        // and is skipped. The age is subtracted from the present clock; as both grow together, the
        // resulting moment stands still.
        if (r.value(reg) < 32)
            out.push_back({r.value(reg), r.value(reg + 1), operatingMinutes(r) - (r.value(reg + 2) * 256 + r.value(reg + 3))});
    }
    return out;
}

// Repeatable runs depend on the seed being the sole source of chance. The third relay, with
// another seed, proves that the seed matters at all: registers that stayed constant would satisfy
// the first comparison too.
TEST(RelayModel, SameSeedSameRegisters) {
    auto a = TestRelay::relay(Scenario::Alarms, 0, "VKP417L", 42);
    auto b = TestRelay::relay(Scenario::Alarms, 0, "VKP417L", 42);
    auto c = TestRelay::relay(Scenario::Alarms, 0, "VKP417L", 43);
    bool differs = false;
    for (int step = 0; step < 600; ++step) {
        a->advance(1.0);
        b->advance(1.0);
        c->advance(1.0);
        for (int reg = kPhaseCurrent; reg <= kHeatingLow; ++reg) {
            ASSERT_EQ(a->value(reg), b->value(reg)) << "register " << reg << " at " << step << " s";
            // One difference anywhere in the ten minutes is enough, because single registers may
            // well agree under different seeds.
            differs |= a->value(reg) != c->value(reg);
        }
    }
    EXPECT_TRUE(differs);
}

// Two hours of ordinary lift work: every value stays where the panel can decode it and nothing trips.
TEST(RelayModel, OrdinaryWorkStaysDecodableAndTripsNothing) {
    auto relay = TestRelay::relay(Scenario::Cycle, 30, "VKP417L", 7);
    // The clock need not start at zero, so the test compares its growth and not its reading.
    long startMinutes = operatingMinutes(*relay);
    // These flags show that the loop met both speeds and standstill. Without them the checks
    // inside could pass on a motor that stayed in one state.
    bool sawHigh = false, sawLow = false, sawStopped = false;
    for (int second = 0; second < 7200; ++second) {
        relay->advance(1.0);
        const RelayModel& r = *relay;
        ASSERT_EQ(alarmWord(r), 0u) << "tripped at " << second << " s";
        ASSERT_LT(r.value(kOperatingLow), 256);
        bool on = stateBit(r, StateBit::kMotorRelay);
        // The two speeds have their own rated currents, so the limit has to follow the speed bit.
        int rated = r.value(stateBit(r, StateBit::kHighSpeed) ? kRatedCurrentHigh : kRatedCurrentLow); // amperes
        for (int k = 0; k < 3; ++k) {
            if (!on) {
                ASSERT_EQ(r.value(kPhaseCurrent + k), 0);
            }
            // Sixty tenths per rated ampere is six times the rated current: for 10 A the limit is
            // 600, or 60 A.
            ASSERT_LE(r.value(kPhaseCurrent + k), 60 * rated); // tenths of an ampere
            // The peak must be brought up to date in the same step as the average, or a reader
            // would see an average above its own peak.
            ASSERT_LE(r.value(kAverageCurrent + k), r.value(kLargestAverage + k));
            ASSERT_NEAR(r.value(kPhaseVoltage + k), 220, 8);
            // Line voltage is phase voltage times the square root of three: 220 V gives 381 V, and
            // the tolerance of 8 V grows to about 14 V.
            ASSERT_NEAR(r.value(kLineVoltage + k), 381, 14);
            // The power factor comes low byte first, unlike the heating and the clock. It is in
            // thousandths: 850 is stored as 82 and then 3, since 3 * 256 + 82 = 850.
            int c = r.value(kPowerFactor + 2 * k + 1) << 8 | r.value(kPowerFactor + 2 * k);
            ASSERT_LT(r.value(kPowerFactor + 2 * k), 256);
            ASSERT_LE(c, 1000);
            if (r.value(kPhaseCurrent + k) > 0 && !on)
                FAIL() << "current without the motor relay";
        }
        // Tenths of a hertz: 500 is 50.0 Hz.
        ASSERT_NEAR(r.value(kFrequency), 500, 1);
        for (int reg : {kTemperature1, kTemperature2}) {
            // Temperatures are signed numbers in an unsigned register; without the cast -50 would
            // read as 65486.
            int t = static_cast<std::int16_t>(r.value(reg));
            ASSERT_FALSE(sensorCode(r.value(reg)));
            ASSERT_GT(t, 0);
            ASSERT_LT(t, r.value(reg == kTemperature1 ? kTemperatureLimit1 : kTemperatureLimit2));
        }
        ASSERT_LT(heating(r), 1100000u);
        // High speed implies a closed motor relay, so the pair "relay open, high speed set" must
        // not occur.
        ASSERT_TRUE(on || !stateBit(r, StateBit::kHighSpeed));
        sawHigh |= on && stateBit(r, StateBit::kHighSpeed);
        sawLow |= on && !stateBit(r, StateBit::kHighSpeed);
        sawStopped |= !on;
    }
    EXPECT_TRUE(sawHigh && sawLow && sawStopped);
    // 7200 seconds are 120 minutes. One minute of slack covers a clock that starts part of the way
    // through a minute.
    EXPECT_NEAR(operatingMinutes(*relay) - startMinutes, 120, 1);
    EXPECT_GT(relay->value(kStartCount), 50);
    // In tenths of an ampere, 30 times the rated amperes is three times the rated current: a start
    // has to show its inrush.
    EXPECT_GT(relay->value(kStartCurrent), 30 * relay->value(kRatedCurrentHigh));
    EXPECT_GT(heating(*relay), 0u);
}

TEST(RelayModel, FaultScenarioTripsAndRecloses) {
    auto relay = TestRelay::relay(Scenario::Alarms, 30, "VKP417L", 3);
    // Collects codes over the whole hour, because auto-reclose clears alarms again and the final
    // alarm word would show just what is left.
    std::set<int> tripped;
    bool sawReclose = false;
    for (int second = 0; second < 3600; ++second) {
        relay->advance(1.0);
        for (int bit = 0; bit < 32; ++bit)
            if (alarmWord(*relay) >> bit & 1)
                tripped.insert(bit);
        // The state bit and the alarm word must agree after each step, so that a master may poll
        // either one.
        ASSERT_EQ(stateBit(*relay, StateBit::kAlarm), alarmWord(*relay) != 0);
        if (stateBit(*relay, StateBit::kAutoReclose)) {
            sawReclose = true;
            // The time left counts down from the delay and cannot exceed it. The state bit guards
            // the check, because a timer at rest holds kNoTimer, which is a large number.
            ASSERT_LE(relay->value(kAutoRecloseLeft), relay->value(kAutoRecloseDelay));
        }
    }
    // The set drops repeats, so this asks for three different alarms and not for three trips.
    EXPECT_GE(tripped.size(), 3u);
    EXPECT_TRUE(sawReclose);
    EXPECT_EQ(readJournal(*relay).size(), 5u);
    for (const auto& entry : readJournal(*relay))
        EXPECT_LT(entry.code, 32);
    EXPECT_GT(relay->value(kTripCount), 3);
}

TEST(RelayModel, AlarmLatchesWithItsValueAndJournalEntry) {
    auto relay = TestRelay::relay(Scenario::Idle, 30);
    EXPECT_TRUE(readJournal(*relay).empty());
    std::string why;
    ASSERT_TRUE(relay->startMotor(true, why)) << why;
    relay->advance(5);
    ASSERT_TRUE(stateBit(*relay, StateBit::kMotorRelay));
    // No advance follows: the alarm word, the state bits, the stored value and the journal entry
    // must all be there as soon as the call returns.
    relay->raiseAlarm(AlarmBit::kOvercurrent, 123);
    EXPECT_EQ(alarmWord(*relay), 1u);
    EXPECT_TRUE(stateBit(*relay, StateBit::kAlarm));
    EXPECT_FALSE(stateBit(*relay, StateBit::kMotorRelay)); // the relay opened the motor's circuit
    // Alarm values lie side by side, indexed by alarm code. Overcurrent is code 0 and so uses the
    // first register.
    EXPECT_EQ(relay->value(kAlarmValue), 123);
    auto journal = readJournal(*relay);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].code, 0);
    EXPECT_EQ(journal[0].value, 123);
    long at = operatingMinutes(*relay);
    EXPECT_EQ(journal[0].minutes, at);
    // A standing alarm blocks a new start until it is cleared.
    EXPECT_FALSE(relay->startMotor(true, why));

    relay->raiseAlarm(24); // no value of its own: only the journal gets one
    // A second alarm joins the first instead of replacing it. The shift binds tighter than the
    // bitwise or, so this is bit 0 plus bit 24.
    EXPECT_EQ(alarmWord(*relay), 1u | 1u << 24);
    // 7500 seconds in one call must count in full, as 125 minutes on the clock and in the age of
    // both entries.
    relay->advance(125 * 60);
    journal = readJournal(*relay);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].code, 24) << "newest first";
    EXPECT_EQ(journal[1].code, 0);
    EXPECT_EQ(journal[1].minutes, at); // the stamp keeps the moment while the clock runs on
    EXPECT_EQ(operatingMinutes(*relay) - at, 125);
}

// Seven alarms go into five slots, so codes 0 and 1 are overwritten and codes 6 down to 2 remain.
TEST(RelayModel, JournalKeepsTheLastFiveNewestFirst) {
    auto relay = TestRelay::relay();
    for (int code = 0; code < 7; ++code)
        relay->raiseAlarm(code, 10 + code);
    auto journal = readJournal(*relay);
    ASSERT_EQ(journal.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(journal[static_cast<std::size_t>(i)].code, 6 - i);
        EXPECT_EQ(journal[static_cast<std::size_t>(i)].value, 16 - i);
    }
    // A new entry goes into the slot at the position, which then steps back: 4, 3, 2, 1, 0, 4, 3,
    // 2. The newest entry therefore sits at position + 1, where readJournal begins.
    EXPECT_EQ(relay->value(kJournalPosition), 2) << "from 4 one step back for each of the seven entries";
}

TEST(RelayModel, ResetCommandClearsAndAutoRecloseCountsDown) {
    auto relay = TestRelay::relay(Scenario::Idle, 30);
    relay->raiseAlarm(AlarmBit::kOvercurrent);
    // A write returns 0 when it is accepted and a Modbus exception code when it is refused.
    EXPECT_EQ(relay->write(kCommand, kResetAlarms), 0);
    EXPECT_EQ(alarmWord(*relay), 0u);
    EXPECT_FALSE(stateBit(*relay, StateBit::kAlarm));

    // The delay is set before the alarm, so that the countdown starts from 5 seconds.
    ASSERT_TRUE(relay->setRegister(kAutoRecloseDelay, 5));
    relay->raiseAlarm(AlarmBit::kEarthFault, 40);
    relay->advance(0.1);
    EXPECT_TRUE(stateBit(*relay, StateBit::kAutoReclose));
    // 4.9 seconds remain and read as 5; three seconds later 1.9 remain and read as 2. The fraction
    // is not simply cut off.
    EXPECT_EQ(relay->value(kAutoRecloseLeft), 5);
    relay->advance(3);
    EXPECT_EQ(relay->value(kAutoRecloseLeft), 2);
    EXPECT_NE(alarmWord(*relay), 0u);
    // 0.1 + 3 + 2.5 = 5.6 seconds is past the delay, so the alarm clears with no command from a
    // master.
    relay->advance(2.5);
    EXPECT_EQ(alarmWord(*relay), 0u);
    EXPECT_FALSE(stateBit(*relay, StateBit::kAutoReclose));
}

TEST(RelayModel, HeldLineVoltageTripsUnderVoltageAfterItsDelay) {
    auto relay = TestRelay::relay();
    // setRegister holds the value: the simulated measurement does not replace it until release,
    // and the protection acts on the held number.
    ASSERT_TRUE(relay->setRegister(kLineVoltage + 1, 300));
    relay->advance(2.5); // the voltage delay is 3.0 s
    EXPECT_EQ(relay->value(kLineVoltage + 1), 300);
    EXPECT_EQ(alarmWord(*relay), 0u);
    // 3.5 seconds in total, now beyond the delay.
    relay->advance(1);
    EXPECT_EQ(alarmWord(*relay), 1u << AlarmBit::kUnderVoltage);
    EXPECT_EQ(relay->value(kAlarmValue + AlarmBit::kUnderVoltage), 300);
    relay->release(kLineVoltage + 1);
    relay->advance(0.2);
    EXPECT_NEAR(relay->value(kLineVoltage + 1), 381, 14);
}

TEST(RelayModel, SensorsReportTheirCodes) {
    auto relay = TestRelay::relay();
    relay->setSensor(0, RelayModel::Sensor::Shorted);
    relay->setSensor(1, RelayModel::Sensor::Open);
    // The codes appear at once, but the alarms that follow from them need an advance.
    EXPECT_EQ(relay->value(kTemperature1), kSensorShorted);
    EXPECT_EQ(relay->value(kTemperature2), kSensorOpen);
    relay->advance(1);
    // Comparing the whole word also proves that the codes, large numbers in temperature registers,
    // do not count as overheating.
    EXPECT_EQ(alarmWord(*relay), 1u << AlarmBit::kSensor1Shorted | 1u << AlarmBit::kSensor2Open);
    relay->setSensor(0, RelayModel::Sensor::Normal, -50);
    relay->setSensor(1, RelayModel::Sensor::Off);
    relay->advance(1);
    // 0xFFCE is 65486, the 16-bit form of -50.
    EXPECT_EQ(relay->value(kTemperature1), 0xFFCE);
    EXPECT_EQ(relay->value(kTemperature2), kSensorOff);
    relay->setSensor(0, RelayModel::Sensor::Normal, 150);
    relay->advance(1.5);
    // Tests one bit and not the whole word, because the earlier sensor alarms may still stand.
    EXPECT_TRUE(alarmWord(*relay) & 1u << AlarmBit::kOverheat1);
}

TEST(RelayModel, OverloadHeatsUpTripsAndCoolsDown) {
    auto relay = TestRelay::relay(Scenario::Idle, 30);
    std::string why;
    ASSERT_TRUE(relay->startMotor(true, why)) << why;
    relay->advance(5);
    // Halving the rating overloads the motor without touching its load: a current of 60 % to 100 %
    // of the old rating becomes 120 % to 200 % of the new one.
    ASSERT_TRUE(relay->setRegister(kRatedCurrentHigh, relay->value(kRatedCurrentHigh) / 2)); // motor now overloaded
    std::uint32_t last = heating(*relay);
    int seconds = 0;
    // The limit of 600 seconds ends the test with a failure instead of an endless loop if the trip
    // does not come.
    while (!(alarmWord(*relay) & 1u << AlarmBit::kThermalOverload) && seconds < 600) {
        relay->advance(1);
        ++seconds;
        // The step that trips also opens the motor's circuit, and from then on the heating may
        // fall. The rising checks therefore apply just while no alarm stands.
        if (alarmWord(*relay) == 0) {
            ASSERT_GE(heating(*relay), last);
            ASSERT_GT(relay->value(kTimeToOverloadTrip), 0);
            ASSERT_GT(relay->value(kOverloadCurrent), 0);
        }
        last = heating(*relay);
    }
    EXPECT_LT(seconds, 600);
    EXPECT_EQ(relay->value(kAlarmValue + AlarmBit::kThermalOverload), 100); // heating in % at the trip
    EXPECT_GT(last, 1050000u); // a second of cooling since
    EXPECT_GT(relay->value(kCoolingLeft), 0);
    EXPECT_FALSE(relay->startMotor(true, why));
    relay->advance(120);
    EXPECT_LT(heating(*relay), last);
}

// A start is refused for the speed whose rated current is zero, with a reason in the string, while
// the other speed still starts.
TEST(RelayModel, RatedCurrentZeroRefusesTheStart) {
    auto relay = TestRelay::relay();
    ASSERT_TRUE(relay->setRegister(kRatedCurrentLow, 0));
    std::string why;
    EXPECT_FALSE(relay->startMotor(false, why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(relay->startMotor(true, why));
}

TEST(RelayModel, RestartFallsSilentAndForgetsAlarms) {
    auto relay = TestRelay::relay(Scenario::Idle, 30);
    relay->raiseAlarm(3, 300);
    // The restart command itself is answered; the silence begins after it and lasts three seconds,
    // which the steps to 2.9 and 3.1 seconds bracket.
    EXPECT_EQ(relay->write(kCommand, kRestart), 0);
    EXPECT_FALSE(relay->responsive());
    relay->advance(2.9);
    EXPECT_FALSE(relay->responsive());
    relay->advance(0.2);
    EXPECT_TRUE(relay->responsive());
    EXPECT_EQ(alarmWord(*relay), 0u);
    // The journal outlives the restart although the alarm word does not.
    EXPECT_EQ(readJournal(*relay).size(), 1u);
}

TEST(RelayModel, SettingsStartAtTheDeviceLibraryDefaults) {
    for (const char* model : {"VKP417L", "VKP417"}) {
        SettingsTable table = TestRelay::table(model);
        RelayModel relay(table, std::string(model) == "VKP417L", 1, Scenario::Idle);
        for (const auto& [reg, row] : table.rows()) {
            // Read-only rows may hold something other than their default, so for them the test
            // asks just that the register exists.
            if (!row.readOnly) {
                EXPECT_EQ(relay.value(reg), row.defaultValue) << model << " " << reg;
            }
            EXPECT_TRUE(relay.registers().has(reg));
        }
        EXPECT_EQ(relay.value(203), table.firmware());
    }
}

// Every register a master can read follows the relay again once released, also those the relay seldom writes.
TEST(RelayModel, ReleasedRegistersFollowTheRelayAgain) {
    auto relay = TestRelay::relay(Scenario::Idle, 30);
    relay->advance(0.5);
    const int registers[] = {kPhaseCurrent, 123, 124, kTimeToOverloadTrip, kCoolingLeft, 203, kCommand, kStateWord,
                             kJournalPosition, kJournal, kAlarmValue, kAlarmValue + 2, kAlarmValue + 13};
    for (int reg : registers) {
        SCOPED_TRACE(reg);
        std::uint16_t own = relay->value(reg);
        ASSERT_TRUE(relay->setRegister(reg, 19));
        // Gives the relay a chance to write its own value over the held one, which it must not do.
        relay->advance(0.2);
        std::vector<std::uint16_t> read;
        // Reads through the call that serves a master, so that the held value is proved there and
        // not just in value().
        ASSERT_EQ(relay->read(reg, 1, read), 0);
        EXPECT_EQ(read, std::vector<std::uint16_t>{19});
        relay->release(reg);
        // The relay's own value must be back at once, without an advance.
        EXPECT_EQ(relay->value(reg), own);
    }
    // What the relay writes while a register is held shows once it is released.
    ASSERT_TRUE(relay->setRegister(kAlarmValue + 2, 19));
    relay->raiseAlarm(AlarmBit::kEarthFault, 57);
    EXPECT_EQ(relay->value(kAlarmValue + 2), 19);
    // The 57 was stored behind the held 19 and was not lost.
    relay->releaseAll();
    EXPECT_EQ(relay->value(kAlarmValue + 2), 57);
}

TEST(RelayModel, NetworkCommandsSettingGatesTheCommandRegister) {
    auto relay = TestRelay::relay(Scenario::Idle, 30);
    relay->raiseAlarm(AlarmBit::kOvercurrent);
    ASSERT_TRUE(relay->setRegister(kNetworkCommands, 0));
    for (int command : {kResetAlarms, kRestart, 12}) {
        SCOPED_TRACE(command);
        // With the setting at 0 the refusal comes before the command is looked at: the unknown
        // command 12 gets the same exception as the valid ones.
        EXPECT_EQ(relay->write(kCommand, static_cast<std::uint16_t>(command)), ModbusException::kIllegalFunction);
    }
    EXPECT_TRUE(relay->responsive());
    EXPECT_NE(alarmWord(*relay), 0u);
    // The setting itself stays writable for a master, so commands can be switched on again over
    // the line.
    ASSERT_EQ(relay->write(kNetworkCommands, 1), 0);
    EXPECT_EQ(relay->write(kCommand, kResetAlarms), 0);
    EXPECT_EQ(alarmWord(*relay), 0u);
}

TEST(RelayModel, TimersThatDoNotRunReadTheNoTimerValue) {
    auto relay = TestRelay::relay(Scenario::Idle, 30);
    relay->advance(1);
    for (int reg : {kTimeToOverloadTrip, kAutoRecloseLeft, kCoolingLeft}) {
        SCOPED_TRACE(reg);
        EXPECT_EQ(relay->value(reg), kNoTimer);
    }
    // Above 600, at least 900 and above 900: what the panel shows as no timer.
    EXPECT_GT(kNoTimer, 900);
    relay->raiseAlarm(AlarmBit::kThermalOverload);
    relay->advance(0.1);
    // 0.1 seconds into the countdown the registers still show the full setting.
    EXPECT_EQ(relay->value(kAutoRecloseLeft), relay->value(kAutoRecloseDelay));
    EXPECT_EQ(relay->value(kCoolingLeft), relay->value(kCoolingTime));
    relay->write(kCommand, kResetAlarms);
    relay->advance(0.1);
    // Resetting the alarm also stops the countdown, which must return to the marker and not stay
    // at its last number.
    EXPECT_EQ(relay->value(kAutoRecloseLeft), kNoTimer);
}

TEST(RelayModel, RatedCurrentsAreWholeAmperes) {
    auto relay = TestRelay::relay(Scenario::Idle, 30);
    ASSERT_TRUE(relay->setRegister(kRatedCurrentHigh, 20));
    std::string why;
    ASSERT_TRUE(relay->startMotor(true, why)) << why;
    // Ten seconds carry the motor past its start, whose inrush would be far above the range
    // checked below.
    relay->advance(10);
    ASSERT_TRUE(stateBit(*relay, StateBit::kHighSpeed));
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(relay->value(kPhaseCurrent + k), 120); // tenths of an ampere: 60 % to 100 % of 20 A
        EXPECT_LT(relay->value(kPhaseCurrent + k), 200);
    }
    EXPECT_EQ(alarmWord(*relay), 0u);
}

// Settings at the top of their registers make products beyond 32 bits; a stopped motor trips nothing.
TEST(RelayModel, SettingsAtTheirRegisterLimitDoNotOverflow) {
    // 65535 * 65535 is 4294836225, already more than a signed 32-bit int can hold, so the trip
    // limits need wider arithmetic. A limit that wrapped to a small or negative number could trip
    // a motor at rest.
    for (int ratio : {kCutoffRatio, kRunningRatio, kNegativeSequencePercent}) {
        SCOPED_TRACE(ratio);
        // A new relay for each ratio keeps the previous extreme setting out of the next round.
        auto relay = TestRelay::relay(Scenario::Idle, 30);
        ASSERT_TRUE(relay->setRegister(kRatedCurrentLow, 65535));
        ASSERT_TRUE(relay->setRegister(ratio, 65535));
        relay->advance(2);
        EXPECT_EQ(alarmWord(*relay), 0u);
    }
}

} // namespace
