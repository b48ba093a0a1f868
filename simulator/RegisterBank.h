#pragma once

#include <cstdint>
#include <vector>

// Modbus exception codes the relay answers with.
namespace ModbusException {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kIllegalFunction = 1;
inline constexpr std::uint8_t kIllegalAddress = 2;
inline constexpr std::uint8_t kIllegalValue = 3;
} // namespace ModbusException

// What the Modbus slave reads and writes: the relay's holding registers.
class RegisterBank {
public:
    virtual ~RegisterBank() = default;
    // Fills `values` with `count` registers from `start`; returns kNone or an exception code.
    virtual std::uint8_t read(int start, int count, std::vector<std::uint16_t>& values) = 0;
    virtual std::uint8_t write(int reg, std::uint16_t value) = 0;
    // False while the relay is restarting and answers nothing.
    virtual bool responsive() const = 0;
};
