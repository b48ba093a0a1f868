#pragma once

#include "VirtualSerialLine.h"

// Modbus RTU frames as a test device writes them.
namespace frames {

Bytes withCrc(Bytes body);
// Reply to function 03 carrying `registers` (high byte first).
Bytes readReply(std::uint8_t address, const std::vector<std::uint16_t>& registers);
Bytes exceptionReply(std::uint8_t address, std::uint8_t function, std::uint8_t code);
// The request the master is expected to send.
Bytes readRequest(std::uint8_t address, std::uint16_t reg, std::uint16_t count);
Bytes writeRequest(std::uint8_t address, std::uint16_t reg, std::uint16_t value);
bool crcOk(const Bytes& frame);

} // namespace frames
