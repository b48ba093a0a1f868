#pragma once
// The relay's Modbus slave address, one rule for every place that takes one (both settings windows, the
// panel's address field, vkp-scan, vkp-monitor, the simulator): a slave answers at 1 to 247. 0 is the
// broadcast, which every relay of the line obeys and none answers; 248 to 255 are reserved; anything above
// does not fit the address byte of a frame. A text is an address only as plain ASCII digits. No Qt.

#include <cstdint>
#include <optional>
#include <string_view>

class SlaveAddress {
public:
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 247;
    static constexpr int kDefault = 1;

    static constexpr bool valid(std::int64_t address) { return address >= kLowest && address <= kHighest; }
    // The address a text stands for: ASCII digits only (no sign, no blanks), 1 to 247; nothing otherwise.
    static std::optional<int> parse(std::string_view text);
    static std::optional<int> parse(std::u16string_view text);
    // The address requests go to for a stored one: itself when valid, the default otherwise, so that an old
    // or hand-edited setting never sends a request to the broadcast or a truncated address.
    static constexpr int usable(std::int64_t stored) { return valid(stored) ? static_cast<int>(stored) : kDefault; }
};
