/*
 * Parses one line of simulator control text into a Command and carries nothing out itself.
 * CommandLanguage::parse splits the line into words and picks a helper by the first one; the
 * helper checks the word count, the ranges and the keywords and returns nullopt for anything it
 * does not accept. Numbers all go through CommandLanguage::number, and parse alone turns a refusal
 * into an error text, so the helpers need not report why.
 */
#include "CommandLanguage.h"

#include "SimulatorStrings.h"
#include "SlaveAddress.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace {

// Splits at any whitespace, so no word is ever empty and a blank line gives no words at all.
std::vector<std::string> words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

using Kind = Command::Kind;
using Words = std::vector<std::string>;

Command commandOf(Kind kind) {
    Command c;
    c.kind = kind;
    return c;
}

// For verbs without arguments: a trailing word makes the command invalid instead of being ignored.
std::optional<Command> simple(Kind kind, const Words& w) {
    if (w.size() != 1)
        return std::nullopt;
    return commandOf(kind);
}

// min and max bound the number as typed; offset is subtracted afterwards. With 1, 32 and offset 1,
// "clear 32" is accepted and stored as 31.
std::optional<Command> withNumber(Kind kind, const Words& w, int min, int max, int offset = 0) {
    if (w.size() != 2)
        return std::nullopt;
    auto n = CommandLanguage::number(w[1], min, max);
    if (!n)
        return std::nullopt;
    Command c = commandOf(kind);
    c.number = *n - offset;
    return c;
}

std::optional<Command> slave(const Words& w) {
    auto address = w.size() == 2 ? SlaveAddress::parse(w[1]) : std::nullopt;
    if (!address)
        return std::nullopt;
    Command c = commandOf(Kind::Slave);
    c.number = *address;
    return c;
}

// Alarms are typed as 1 to 32 and stored as 0 to 31. The optional value may be written as a signed
// or an unsigned 16-bit number, hence the range -32768 to 65535.
std::optional<Command> alarm(const Words& w) {
    if (w.size() != 2 && w.size() != 3)
        return std::nullopt;
    auto n = CommandLanguage::number(w[1], 1, 32);
    auto value = w.size() == 3 ? CommandLanguage::number(w[2], -32768, 65535) : std::nullopt;
    // An empty value is fine when it was not given, but an error when a third word was there and
    // could not be read.
    if (!n || (w.size() == 3 && !value))
        return std::nullopt;
    Command c = commandOf(Kind::Alarm);
    c.number = *n - 1;
    c.value = value;
    return c;
}

// "all" is tried first because it is not a number and withNumber would refuse it.
std::optional<Command> clearOrRelease(const Words& w, Kind one, Kind all, int min, int max, int offset) {
    if (w.size() == 2 && w[1] == "all")
        return commandOf(all);
    return withNumber(one, w, min, max, offset);
}

// The value is kept as typed: -1 and 65535 stay different here although they share the same 16
// bits.
std::optional<Command> set(const Words& w) {
    if (w.size() != 3)
        return std::nullopt;
    auto reg = CommandLanguage::number(w[1], 0, 65535);
    auto value = CommandLanguage::number(w[2], -32768, 65535);
    if (!reg || !value)
        return std::nullopt;
    Command c = commandOf(Kind::Set);
    c.number = *reg;
    c.value = value;
    return c;
}

std::optional<Command> sensor(const Words& w) {
    if (w.size() != 3)
        return std::nullopt;
    auto n = CommandLanguage::number(w[1], 1, 2);
    if (!n)
        return std::nullopt;
    Command c = commandOf(Kind::Sensor);
    c.number = *n - 1;
    // A number is stored by the assignment inside the last condition, so "sensor 2 -15" gives
    // index 1 and value -15 with the sensor state left at its default. "normal" changes neither
    // field, and any other word is refused.
    if (w[2] == "short")
        c.sensor = RelayModel::Sensor::Shorted;
    else if (w[2] == "open")
        c.sensor = RelayModel::Sensor::Open;
    else if (w[2] == "off")
        c.sensor = RelayModel::Sensor::Off;
    else if (w[2] != "normal" && !(c.value = CommandLanguage::number(w[2], -100, 500)))
        return std::nullopt;
    return c;
}

std::optional<Command> motor(const Words& w) {
    if (w.size() == 2 && w[1] == "stop")
        return commandOf(Kind::MotorStop);
    // Without a third word highSpeed keeps its default, so a plain "motor start" stays distinct
    // from the parsed "low" and "high" only as far as that default differs.
    if (w.size() < 2 || w.size() > 3 || w[1] != "start")
        return std::nullopt;
    Command c = commandOf(Kind::MotorStart);
    if (w.size() == 3) {
        if (w[2] != "low" && w[2] != "high")
            return std::nullopt;
        c.highSpeed = w[2] == "high";
    }
    return c;
}

std::optional<Command> scenario(const Words& w) {
    if (w.size() != 2)
        return std::nullopt;
    auto s = CommandLanguage::scenarioNamed(w[1]);
    if (!s)
        return std::nullopt;
    Command c = commandOf(Kind::Scenario);
    c.scenario = *s;
    return c;
}

// REG or FIRST-LAST.
bool registerRange(const std::string& text, Command& c) {
    // The search starts at index 1 so that a leading minus is not taken for the separator: "10-20"
    // splits at index 2, while "-5" is read as one number and refused for being below 0. A single
    // register becomes a range whose ends are equal.
    auto dash = text.find('-', 1);
    auto first = CommandLanguage::number(text.substr(0, dash), 0, 65535);
    auto last = dash == std::string::npos ? first : CommandLanguage::number(text.substr(dash + 1), 0, 65535);
    if (!first || !last || *last < *first)
        return false;
    c.number = *first;
    c.last = *last;
    return true;
}

// The allowed range depends on the fault: one byte for the exception code, the function and the
// truncation, at most 125 for Fewer, the most registers a single Modbus read may return, and a
// signed or unsigned 16-bit number for the rest.
std::optional<int> faultArgument(RegisterFaults::Kind kind, const std::string& text) {
    using FaultKind = RegisterFaults::Kind;
    switch (kind) {
    case FaultKind::Exception: return CommandLanguage::number(text, 1, 255);
    case FaultKind::WrongFunction:
    case FaultKind::Truncate: return CommandLanguage::number(text, 0, 255);
    case FaultKind::Fewer: return CommandLanguage::number(text, 1, 125);
    default: return CommandLanguage::number(text, -32768, 65535);
    }
}

// fault off | fault RANGE KIND [ARGUMENT] | fault RANGE KIND off
std::optional<Command> fault(const Words& w) {
    if (w.size() == 2 && w[1] == "off")
        return commandOf(Kind::FaultOffAll);
    if (w.size() != 3 && w.size() != 4)
        return std::nullopt;
    Command c = commandOf(Kind::Fault);
    auto kind = RegisterFaults::kindNamed(w[2]);
    if (!registerRange(w[1], c) || !kind)
        return std::nullopt;
    c.fault = *kind;
    // Checked before the argument rules, because "off" stands where an argument would and must
    // also work for kinds that take none.
    if (w.size() == 4 && w[3] == "off") {
        c.kind = Kind::FaultOff;
        return c;
    }
    // Four words are required exactly when the kind takes an argument, so both a missing and a
    // surplus one are refused.
    if ((w.size() == 4) != RegisterFaults::takesArgument(*kind))
        return std::nullopt;
    if (w.size() == 4 && !(c.value = faultArgument(*kind, w[3])))
        return std::nullopt;
    return c;
}

std::optional<Command> log(const Words& w) {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
        return std::nullopt;
    Command c = commandOf(Kind::Log);
    // The comparison is stored as a number: 1 for on, 0 for off.
    c.number = w[1] == "on";
    return c;
}

} // namespace

// Accepts a whole decimal number within min and max, both included, and nothing around it: spaces,
// letters or a sign on its own give nullopt.
std::optional<int> CommandLanguage::number(std::string_view text, int min, int max) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(text.front() == '+' ? 1 : 0); // from_chars reads a minus itself, never a plus
    std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Wider than the result, so 4294967297 fails the range check instead of wrapping to 1. Numbers
    // too long even for this type come back from from_chars with an error.
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Scenario> CommandLanguage::scenarioNamed(std::string_view name) {
    if (name == "idle")
        return Scenario::Idle;
    if (name == "cycle")
        return Scenario::Cycle;
    if (name == "alarms")
        return Scenario::Alarms;
    return std::nullopt;
}

// Three outcomes: a command, a default Command for a blank line or one starting with #, or nullopt
// with error set. error is left untouched when parsing succeeds, so only the returned value tells
// success from failure.
std::optional<Command> CommandLanguage::parse(std::string_view line, std::string& error) {
    Words w = words(line);
    if (w.empty() || w[0].front() == '#')
        return Command{};
    const std::string& verb = w[0];
    std::optional<Command> c;
    if (verb == "alarm")
        c = alarm(w);
    else if (verb == "clear")
        c = clearOrRelease(w, Kind::Clear, Kind::ClearAll, 1, 32, 1);
    else if (verb == "reset")
        c = simple(Kind::Reset, w);
    else if (verb == "restart")
        c = simple(Kind::Restart, w);
    else if (verb == "set")
        c = set(w);
    else if (verb == "get")
        c = withNumber(Kind::Get, w, 0, 65535);
    else if (verb == "release")
        c = clearOrRelease(w, Kind::Release, Kind::ReleaseAll, 0, 65535, 0);
    else if (verb == "sensor")
        c = sensor(w);
    else if (verb == "motor")
        c = motor(w);
    else if (verb == "scenario")
        c = scenario(w);
    else if (verb == "silence")
        c = simple(Kind::Silence, w);
    else if (verb == "crc")
        c = simple(Kind::CorruptCrc, w);
    else if (verb == "address")
        c = withNumber(Kind::WrongAddress, w, 0, 255);
    else if (verb == "exception")
        c = withNumber(Kind::Exception, w, 1, 255);
    else if (verb == "late")
        c = withNumber(Kind::Late, w, 0, 60000);
    else if (verb == "normal")
        c = simple(Kind::Normal, w);
    else if (verb == "fault")
        c = fault(w);
    else if (verb == "slave")
        c = slave(w);
    else if (verb == "log")
        c = log(w);
    else if (verb == "help")
        c = simple(Kind::Help, w);
    else if (verb == "quit")
        c = simple(Kind::Quit, w);
    else {
        error = SimulatorText::unknownCommand;
        return std::nullopt;
    }
    // Every known verb that was refused ends here with the same text; an unknown verb has already
    // returned with its own.
    if (!c)
        error = SimulatorText::badArguments;
    return c;
}
