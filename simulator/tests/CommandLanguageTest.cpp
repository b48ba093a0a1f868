/*
 * Feeds command lines to CommandLanguage::parse() and checks the command or the error text that
 * comes back. Two tables pair accepted lines with the fields they must fill, one for ordinary
 * commands and one for register faults; a separate test covers the words for sensor, motor speed
 * and scenario. The last test holds lines that must be refused, split by which of two messages
 * they give. Every case is one call on one line, with no relay or simulator process behind it.
 */
#include "CommandLanguage.h"

#include <gtest/gtest.h>

namespace {

using Kind = Command::Kind;

// An empty `value` is an expectation too: the parser must leave the field unset, not set it to 0.
struct Good {
    const char* line;
    Kind kind;
    int number;
    std::optional<int> value;
};

// Alarms and sensors are typed from 1 but stored from 0, so "alarm 32 +16" gives number 31 and
// value 16. Registers and addresses keep the number as typed. A blank line or a comment is a
// successful parse with kind Nothing, not an error.
TEST(CommandLanguage, ParsesEveryCommand) {
    const Good cases[] = {
        {"", Kind::Nothing, 0, {}},
        {"   # a comment", Kind::Nothing, 0, {}},
        {"alarm 1", Kind::Alarm, 0, {}},
        {"alarm 32 +16", Kind::Alarm, 31, 16},
        {"  alarm   14   -5  ", Kind::Alarm, 13, -5},
        {"clear 3", Kind::Clear, 2, {}},
        {"clear all", Kind::ClearAll, 0, {}},
        {"reset", Kind::Reset, 0, {}},
        {"restart", Kind::Restart, 0, {}},
        {"set 130 65486", Kind::Set, 130, 65486},
        {"set 130 -50", Kind::Set, 130, -50},
        {"set 150 -32768", Kind::Set, 150, -32768},
        {"get 203", Kind::Get, 203, {}},
        {"release 117", Kind::Release, 117, {}},
        {"release all", Kind::ReleaseAll, 0, {}},
        {"sensor 2 85", Kind::Sensor, 1, 85},
        {"motor stop", Kind::MotorStop, 0, {}},
        {"silence", Kind::Silence, 0, {}},
        {"crc", Kind::CorruptCrc, 0, {}},
        {"address 9", Kind::WrongAddress, 9, {}},
        {"exception 6", Kind::Exception, 6, {}},
        {"late 250", Kind::Late, 250, {}},
        {"normal", Kind::Normal, 0, {}},
        {"fault off", Kind::FaultOffAll, 0, {}},
        {"slave 247", Kind::Slave, 247, {}},
        {"log on", Kind::Log, 1, {}},
        {"log off", Kind::Log, 0, {}},
        {"help", Kind::Help, 0, {}},
        {"quit", Kind::Quit, 0, {}},
    };
    for (const Good& c : cases) {
        std::string error;
        auto command = CommandLanguage::parse(c.line, error);
        // Must be an ASSERT, since the lines below dereference the optional; a wrong field, by
        // contrast, lets the remaining cases run.
        ASSERT_TRUE(command) << c.line << ": " << error;
        EXPECT_EQ(command->kind, c.kind) << c.line;
        EXPECT_EQ(command->number, c.number) << c.line;
        EXPECT_EQ(command->value, c.value) << c.line;
    }
}

// A word such as "short" lands in the `sensor` field, while a number such as the 85 of "sensor 2
// 85" lands in `value`.
TEST(CommandLanguage, ReadsSensorMotorAndScenarioWords) {
    std::string error;
    EXPECT_EQ(CommandLanguage::parse("sensor 1 short", error)->sensor, RelayModel::Sensor::Shorted);
    EXPECT_EQ(CommandLanguage::parse("sensor 1 open", error)->sensor, RelayModel::Sensor::Open);
    EXPECT_EQ(CommandLanguage::parse("sensor 2 off", error)->sensor, RelayModel::Sensor::Off);
    auto normal = CommandLanguage::parse("sensor 2 normal", error);
    EXPECT_EQ(normal->sensor, RelayModel::Sensor::Normal);
    EXPECT_FALSE(normal->value);
    // Three states: no speed word leaves highSpeed empty, which differs from false, the result of
    // "low".
    EXPECT_EQ(CommandLanguage::parse("motor start", error)->highSpeed, std::nullopt);
    EXPECT_EQ(CommandLanguage::parse("motor start high", error)->highSpeed, true);
    EXPECT_EQ(CommandLanguage::parse("motor start low", error)->highSpeed, false);
    EXPECT_EQ(CommandLanguage::parse("scenario alarms", error)->scenario, Scenario::Alarms);
    EXPECT_EQ(CommandLanguage::parse("scenario idle", error)->scenario, Scenario::Idle);
}

// `first` is compared with the command's number and `last` with its own field; a single register
// is a range with both ends equal.
struct FaultLine {
    const char* line;
    Kind kind;
    int first, last;
    RegisterFaults::Kind fault;
    std::optional<int> argument;
};

// Ending one fault keeps its range and its fault kind and changes the command's kind to FaultOff,
// whereas a bare "fault off" is FaultOffAll. The limits depend on the fault: "truncate 0" is
// accepted here, but "fewer 0" is among the refused lines below.
TEST(CommandLanguage, ParsesRegisterFaults) {
    using F = RegisterFaults::Kind;
    const FaultLine cases[] = {
        {"fault 150 exception 4", Kind::Fault, 150, 150, F::Exception, 4},
        {"fault 150-153 silence", Kind::Fault, 150, 153, F::Silence, {}},
        {"fault 0-65535 crc", Kind::Fault, 0, 65535, F::CorruptCrc, {}},
        {"fault 100 function 4", Kind::Fault, 100, 100, F::WrongFunction, 4},
        {"fault 100 truncate 0", Kind::Fault, 100, 100, F::Truncate, 0},
        {"fault 100-109 fewer 2", Kind::Fault, 100, 109, F::Fewer, 2},
        {"fault 184 clamp 300", Kind::Fault, 184, 184, F::Clamp, 300},
        {"fault 184 echo -1", Kind::Fault, 184, 184, F::Echo, -1},
        {"fault 184 echo off", Kind::FaultOff, 184, 184, F::Echo, {}},
        {"fault 150-151 silence off", Kind::FaultOff, 150, 151, F::Silence, {}},
    };
    for (const FaultLine& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto command = CommandLanguage::parse(c.line, error);
        ASSERT_TRUE(command) << error;
        EXPECT_EQ(command->kind, c.kind);
        EXPECT_EQ(command->number, c.first);
        EXPECT_EQ(command->last, c.last);
        EXPECT_EQ(command->fault, c.fault);
        EXPECT_EQ(command->value, c.argument);
    }
}

// An unknown first word and a known word with bad arguments give different messages. Case counts,
// so "QUIT" is unknown.
TEST(CommandLanguage, RefusesMistakesWithAReason) {
    const char* unknown[] = {"alarms 1", "frobnicate", "QUIT"};
    // Many lines sit just past a limit: `set` takes -32768 to 65535, so -32769 and 65536 are
    // refused, and `slave` takes 1 to 247. 9223372036854775808 is 2^63, one more than a signed
    // 64-bit integer holds. Others check that a number fills its whole word ("12abc", "1e3"), that
    // hexadecimal is not read, and that surplus words are refused.
    const char* badArguments[] = {"alarm 0",   "alarm 33",      "alarm x",     "alarm 1 70000", "clear",
                                  "set 100",   "set 100 65536", "set -1 5",    "get 70000",     "sensor 3 short",
                                  "sensor 1 hot", "sensor 1 501", "motor run",  "motor start medium",
                                  "scenario busy", "address 256", "exception 0", "late -1",      "late 1e3",
                                  "reset now", "quit 1",        "set 100 12abc", "get --5",     "get +-5",
                                  "set 16 0x-1", "set 16 0x10",  "get 0x82",    "get -",       "get +",
                                  "get --9223372036854775808",   "get 9223372036854775808",    "set 1 -32769",
                                  "alarm 1 99999999999999999999", "get 1 2",   "fault",       "fault 150",
                                  "fault 150 burn", "fault 153-150 crc", "fault 150- crc", "fault -150 crc",
                                  "fault 150 exception", "fault 150 exception 0", "fault 150 silence 1",
                                  "fault 150 crc on", "fault 150 fewer 0", "fault 150 truncate 256",
                                  "fault 65536 crc", "fault on",   "slave 0",     "slave 248",  "slave +5",  "slave 300",  "slave 1 2",  "log",
                                  "log maybe",  "log on now"};
    for (const char* line : unknown) {
        std::string error;
        EXPECT_FALSE(CommandLanguage::parse(line, error)) << line;
        EXPECT_EQ(error, "unknown command (try help)") << line;
    }
    for (const char* line : badArguments) {
        std::string error;
        EXPECT_FALSE(CommandLanguage::parse(line, error)) << line;
        EXPECT_EQ(error, "wrong arguments (try help)") << line;
    }
}

} // namespace
