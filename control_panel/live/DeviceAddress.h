#pragma once
// The relay's slave address as the address field takes it: a Modbus slave answers at 1 to 247 (0 is the
// broadcast, which no relay answers; the rest are reserved).

#include <QString>
#include <cstdint>
#include <optional>

class DeviceAddress {
public:
    static constexpr std::int32_t kLowest = 1;
    static constexpr std::int32_t kHighest = 247;
    static constexpr std::int32_t kDefault = 1;

    static bool valid(std::int64_t address) { return address >= kLowest && address <= kHighest; }
    // The address the field's text stands for: decimal digits only, 1 to 247; nothing for anything else.
    static std::optional<std::int32_t> parse(const QString& text);
};
