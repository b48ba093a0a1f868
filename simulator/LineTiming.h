#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

// The time one character takes on the relay's line: 11 bit times (start bit, 8 data bits, parity or a
// second stop bit, stop bit).
inline std::chrono::nanoseconds characterTime(std::uint32_t bitsPerSecond) {
    return std::chrono::nanoseconds(11'000'000'000LL / bitsPerSecond);
}

// Above 19200 bit/s the line's silences are fixed, whatever the speed.
inline constexpr std::uint32_t kFixedSilencesAbove = 19200;

// The longest pause between two characters of one frame on a paced line: 1.5 character times (750 us
// above 19200 bit/s). A frame that pauses longer has broken off.
inline std::chrono::nanoseconds characterPauseLimit(std::uint32_t bitsPerSecond) {
    return bitsPerSecond > kFixedSilencesAbove ? std::chrono::microseconds(750) : characterTime(bitsPerSecond) * 3 / 2;
}

// The silence that ends a frame and comes before the next on a paced line: 3.5 character times (1.75 ms
// above 19200 bit/s).
inline std::chrono::nanoseconds frameSilence(std::uint32_t bitsPerSecond) {
    return bitsPerSecond > kFixedSilencesAbove ? std::chrono::microseconds(1750) : characterTime(bitsPerSecond) * 7 / 2;
}

// The quiet time that ends a frame of unknown length: the frame silence on a paced line, 10 ms on an
// unpaced one (0 bit/s), where the bytes of one write may come in pieces.
inline std::chrono::nanoseconds frameGap(std::uint32_t bitsPerSecond) {
    return bitsPerSecond == 0 ? std::chrono::milliseconds(10) : frameSilence(bitsPerSecond);
}
