/*
 * Translates the numeric line codes of OpenPort into a LineSettings, and a baud rate back into its
 * code. Both directions search the same table, so a speed and its code cannot drift apart. Going
 * from code to speed always yields a speed, because an unlisted code falls back to a default,
 * while going from speed to code can come back empty.
 */
#include "LineCodes.h"

#include <array>
#include <utility>

namespace {

// Codes are kept signed here and converted to unsigned when compared or returned. Each code and
// each speed stands in one row only, so the order of the rows does not affect either search.
constexpr std::array<std::pair<std::int32_t, std::uint32_t>, 11> kBaudOfCode = {{{-3, 300},
                                                                                {-2, 600},
                                                                                {-1, 1200},
                                                                                {0, 2400},
                                                                                {1, 4800},
                                                                                {2, 9600},
                                                                                {3, 14400},
                                                                                {4, 19200},
                                                                                {5, 38400},
                                                                                {6, 57600},
                                                                                {7, 115200}}};
// The same speed as code 0: an unlisted code such as 8 also gives 2400, while speedCodeOf(2400)
// gives 0.
constexpr std::uint32_t kBaudOfOtherCodes = 2400;

} // namespace

std::uint32_t baudFromSpeedCode(std::uint32_t speedCode) {
    // The cast wraps a negative code modulo 2^32, so the argument 4294967293 matches the row of -3
    // and gives 300.
    for (const auto& [code, baud] : kBaudOfCode)
        if (static_cast<std::uint32_t>(code) == speedCode)
            return baud;
    return kBaudOfOtherCodes;
}

std::optional<std::uint32_t> speedCodeOf(std::uint32_t baud) {
    for (const auto& [code, speed] : kBaudOfCode)
        if (speed == baud)
            return static_cast<std::uint32_t>(code);
    return std::nullopt;
}

LineSettings lineSettingsFromCodes(std::uint32_t speedCode, std::uint32_t parityCode, std::uint32_t stopBitsCode) {
    LineSettings settings;
    settings.baud = baudFromSpeedCode(speedCode);
    settings.parity = parityCode == 1   ? LineSettings::Parity::Odd
                      : parityCode == 2 ? LineSettings::Parity::Even
                                        : LineSettings::Parity::None;
    settings.stopBits = stopBitsCode == 0 ? 1 : 2;
    return settings;
}
