#pragma once

#include <cstddef>
#include <cstdint>

// CRC-16 of Modbus RTU: initial value 0xFFFF, reflected polynomial 0xA001, no final inversion.
// On the wire it travels low byte first.
std::uint16_t modbusCrc(const std::uint8_t* data, std::size_t length);
