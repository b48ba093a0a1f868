#pragma once

#include "RegisterFaults.h"
#include "RelayModel.h"

#include <optional>
#include <string>
#include <string_view>

// One line of the simulator's command language, parsed.
struct Command {
    enum class Kind {
        Nothing, Alarm, Clear, ClearAll, Reset, Restart, Set, Get, Release, ReleaseAll, Sensor, MotorStart, MotorStop,
        Scenario, Silence, CorruptCrc, WrongAddress, Exception, Late, Normal, Fault, FaultOff, FaultOffAll, Slave, Log,
        Help, Quit
    };
    Kind kind = Kind::Nothing;
    int number = 0; // alarm bit, register (first of a range), sensor index, address, exception code, ms, log 1/0
    int last = 0;   // last register of a range
    std::optional<int> value; // alarm value, register value, held temperature, argument of a register fault
    RegisterFaults::Kind fault = RegisterFaults::Kind::Silence;
    std::optional<bool> highSpeed;
    RelayModel::Sensor sensor = RelayModel::Sensor::Normal;
    Scenario scenario = Scenario::Cycle;
};

class CommandLanguage {
public:
    // A blank line or one starting with '#' is Kind::Nothing. On a mistake returns nothing and says why.
    static std::optional<Command> parse(std::string_view line, std::string& error);
    static std::optional<Scenario> scenarioNamed(std::string_view name);
    // One optional sign and decimal digits, within [min, max].
    static std::optional<int> number(std::string_view text, int min, int max);
};
