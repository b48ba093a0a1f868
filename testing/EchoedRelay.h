#pragma once

#include "VirtualSerialLine.h"

#include <cstdint>

// A relay behind a two-wire RS-485 adapter that brings back every request, on the virtual serial line:
// every read gives kEchoedRelayValue, a write is answered with its copy, or, with `answersWrites` false,
// only the adapter's echo comes back.
constexpr std::uint16_t kEchoedRelayValue = 0x4321;
void startEchoedRelay(VirtualSerialLine& line, std::uint8_t slave, bool answersWrites);
