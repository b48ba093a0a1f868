/*
 * Turns the panel's stored list positions into line settings and finds the position of a given
 * speed. Unknown positions fall back to a default, but an unknown speed yields nothing.
 */
#include "LineIndexes.h"

#include <iterator>

namespace {

// An entry's place is its stored speed index, so reordering would change what saved settings mean:
// 0 gives 9600, 1 gives 19200.
constexpr std::uint32_t kBaudOfIndex[] = {9600, 19200};

} // namespace

LineSettings LineIndexes::lineSettings() const {
    LineSettings settings;
    settings.baud = baudOfSpeedIndex(speed);
    settings.parity = parity == 0   ? LineSettings::Parity::Even
                      : parity == 1 ? LineSettings::Parity::Odd
                                    : LineSettings::Parity::None;
    settings.stopBits = stopBits == 0 ? 1 : 2;
    return settings;
}

std::uint32_t LineIndexes::baudOfSpeedIndex(std::int32_t index) {
    return index == 1 ? kBaudOfIndex[1] : kBaudOfIndex[0];
}

std::optional<std::int32_t> LineIndexes::speedIndexOf(std::uint32_t baud) {
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(kBaudOfIndex)); ++index)
        if (kBaudOfIndex[index] == baud)
            return index;
    return std::nullopt;
}
