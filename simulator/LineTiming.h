#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

// The time one character takes on the relay's line: 11 bit times (start bit, 8 data bits, parity or a
// second stop bit, stop bit).
inline std::chrono::nanoseconds characterTime(std::uint32_t bitsPerSecond) {
    return std::chrono::nanoseconds(11'000'000'000LL / bitsPerSecond);
}

// The quiet time that ends a frame of unknown length: 10 ms, or 3.5 character times on a line so slow
// that this is longer (below 3850 bit/s). 0 bit/s is an unpaced line.
inline std::chrono::nanoseconds frameGap(std::uint32_t bitsPerSecond) {
    const std::chrono::nanoseconds least = std::chrono::milliseconds(10);
    return bitsPerSecond == 0 ? least : std::max(least, characterTime(bitsPerSecond) * 7 / 2);
}
