#pragma once

#include "VKP417DLL.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The Modbus RTU frames of the panel link: 8-byte requests and the check of a reply while it comes in.
class ModbusFrame {
public:
    static constexpr std::uint8_t kReadHolding = 0x03;
    static constexpr std::uint8_t kWriteSingle = 0x06;
    static constexpr std::size_t kRequestSize = 8;
    static constexpr std::size_t kReplyCapacity = 256;

    using Request = std::array<std::uint8_t, kRequestSize>;
    using Reply = std::array<std::uint8_t, kReplyCapacity>;

    // Slave address (low 8 bits), function, register, a 16-bit word (count or value), CRC low byte first.
    static Request request(std::uint32_t address, std::uint8_t function, std::uint32_t reg, std::uint16_t word);

    struct Verdict {
        enum Kind { Incomplete, Complete, Failed } kind;
        std::int32_t code = 0;   // for Failed
        std::size_t length = 0;  // for Incomplete: the fewest bytes the whole reply can have, by those so far
    };

    // Judges the `received` bytes collected so far as the reply to `request` for slave `address` (the whole
    // number: an address above 255 is never answered). Bytes beyond the reply's own length are ignored. An
    // exception reply with a sound CRC fails with PanelLinkResult::exception; a byte count whose reply
    // cannot fit the reply buffer fails at once with PanelLinkResult::portOrLine. An incomplete reply tells
    // how long it will be at least: an exception's 5 bytes until its header says more.
    static Verdict judge(std::uint32_t address, const Request& request, const Reply& reply, std::size_t received);

    // Whether a complete function 03 reply carries exactly `count` registers (a byte count of 2 × count).
    static bool carriesRegisters(const Reply& reply, std::size_t count) { return reply[2] == 2 * count; }
    // Registers a complete function 03 reply carries (a final odd byte counts as a register).
    static std::size_t registerCount(const Reply& reply);
    // Register `index` of a complete function 03 reply, high byte first; bytes beyond the byte count read as 0.
    static std::uint16_t registerAt(const Reply& reply, std::size_t index);
};
