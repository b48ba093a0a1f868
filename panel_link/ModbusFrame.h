#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Result codes of the panel link's transactions, written into the caller's in/out parameter.
namespace result_code {
inline constexpr std::int32_t portOrLine = 0;   // port closed, line error, or more registers than room
inline constexpr std::int32_t wrongAddress = 2;
inline constexpr std::int32_t badCrc = 3;
inline constexpr std::int32_t wrongFunction = 4;
inline constexpr std::int32_t exception = 5;
inline constexpr std::int32_t echoMismatch = 6;
inline constexpr std::int32_t noReply = 7;
} // namespace result_code

// The Modbus RTU frames of the panel link: 8-byte requests and the check of a reply while it comes in.
class ModbusFrame {
public:
    static constexpr std::uint8_t readHolding = 0x03;
    static constexpr std::uint8_t writeSingle = 0x06;
    static constexpr std::size_t requestSize = 8;
    static constexpr std::size_t replyCapacity = 256;

    using Request = std::array<std::uint8_t, requestSize>;
    using Reply = std::array<std::uint8_t, replyCapacity>;

    // Slave address (low 8 bits), function, register, a 16-bit word (count or value), CRC low byte first.
    static Request request(std::uint32_t address, std::uint8_t function, std::uint32_t reg, std::uint16_t word);

    struct Verdict {
        enum Kind { Incomplete, Complete, Failed } kind;
        std::int32_t code = 0; // for Failed
    };
    // Judges the `received` bytes collected so far as the reply to `request`. Bytes beyond the reply's
    // own length are ignored. An exception reply with a sound CRC fails with result_code::exception.
    static Verdict judge(const Request& request, const Reply& reply, std::size_t received);

    // Registers a complete function 03 reply carries (a final odd byte counts as a register).
    static std::size_t registerCount(const Reply& reply);
    // Register `index` of a complete function 03 reply, high byte first; bytes beyond the byte count read as 0.
    static std::uint16_t registerAt(const Reply& reply, std::size_t index);
};
