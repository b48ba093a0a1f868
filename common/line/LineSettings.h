#pragma once

#include <cstdint>

// Line settings of an RS-485 link, as values. The line always carries 8 data bits. Where a stored record or
// an export keeps list positions or codes instead, its library turns them into these and back.
struct LineSettings {
    enum class Parity { None, Even, Odd };
    std::uint32_t baud = 9600;
    Parity parity = Parity::None;
    int stopBits = 1; // 1 or 2

    // Bits one character takes on the wire: start bit, 8 data bits, parity bit if any, stop bits.
    int bitsPerCharacter() const { return 1 + 8 + (parity == Parity::None ? 0 : 1) + stopBits; }
};
