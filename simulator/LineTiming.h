#pragma once

#include <chrono>
#include <cstdint>

// The time one character takes on the relay's line: 11 bit times (start bit, 8 data bits, parity or a
// second stop bit, stop bit).
inline std::chrono::nanoseconds characterTime(std::uint32_t bitsPerSecond) {
    return std::chrono::nanoseconds(11'000'000'000LL / bitsPerSecond);
}
