#pragma once

#include "SerialLine.h"

#include <cstdint>
#include <optional>

// The line settings as the panel stores them: list positions, not values.
struct LineIndexes {
    std::int32_t speed = 0;    // 1 = 19200 bit/s, anything else 9600 bit/s
    std::int32_t dataBits = 0; // kept only: the relay's line always carries 8 data bits
    std::int32_t parity = 0;   // 0 even, 1 odd, anything else none
    std::int32_t stopBits = 0; // 0 one stop bit, anything else two

    LineSettings lineSettings() const;

    // The speed a stored speed index stands for.
    static std::uint32_t baudOfSpeedIndex(std::int32_t index);
    // The speed index of `baud`; nothing for a speed the panel's line does not run at.
    static std::optional<std::int32_t> speedIndexOf(std::uint32_t baud);
};
