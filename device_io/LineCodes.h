#pragma once

#include "SerialLine.h"

#include <cstdint>
#include <optional>

// The line settings OpenPort's codes stand for. Codes arrive unsigned: speed code -1 is 4294967295.
std::uint32_t baudFromSpeedCode(std::uint32_t speedCode);
// The speed code of `baud`; nothing for a speed OpenPort has no code for.
std::optional<std::uint32_t> speedCodeOf(std::uint32_t baud);
// Parity 0 none, 1 odd, 2 even, others none; stop bits 0 one, 1 one and a half, 2 two, others two.
// The line has no one and a half stop bits, so that code gives two.
LineSettings lineSettingsFromCodes(std::uint32_t speedCode, std::uint32_t parityCode, std::uint32_t stopBitsCode);
