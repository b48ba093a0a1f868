#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The Modbus RTU frames both link libraries speak: the 8-byte requests of function 03 (read holding
// registers) and 06 (write single register), and the check of a reply while its bytes come in.
class ModbusFrame {
public:
    static constexpr std::uint8_t kReadHolding = 0x03;
    static constexpr std::uint8_t kWriteSingle = 0x06;
    static constexpr std::size_t kRequestSize = 8;

    struct Request {
        std::array<std::uint8_t, kRequestSize> bytes{};
        // The whole numbers the reply must confirm: the frame carries only the low 8 bits of the address and
        // the low 16 of the register, so a reply can never confirm more.
        std::uint32_t address = 0;
        std::uint32_t reg = 0;

        std::uint8_t function() const { return bytes[1]; }
    };

    // Slave address, function, register, a 16-bit word (count or value), CRC low byte first.
    static Request readHolding(std::uint32_t address, std::uint32_t reg, std::uint16_t count);
    // A write's echo must name `reg` itself.
    static Request writeSingle(std::uint32_t address, std::uint32_t reg, std::uint16_t value);

    struct Verdict {
        enum Kind { Incomplete, Whole, WrongAddress, WrongFunction, BadCrc, Exception, EchoMismatch } kind = Incomplete;
        // Incomplete: the fewest bytes the whole reply can have by those so far (an exception's 5 until the
        // header says more); else the reply's own length.
        std::size_t length = 0;
        std::uint8_t exceptionCode = 0; // for Exception
    };

    // Judges the bytes received so far as the reply to `request`. Bytes beyond the reply's own length are
    // ignored. An exception reply counts only with a sound CRC.
    static Verdict judge(const Request& request, std::span<const std::uint8_t> received);

    // Data bytes of a whole function 03 reply.
    static std::size_t byteCount(std::span<const std::uint8_t> reply) { return reply[2]; }
    // Registers a whole function 03 reply carries (a final odd byte counts as a register).
    static std::size_t registerCount(std::span<const std::uint8_t> reply) { return (reply[2] + 1u) / 2u; }
    // Whether a whole function 03 reply carries exactly the registers `request` asked for: any other count
    // answers another request.
    static bool carriesAskedCount(const Request& request, std::span<const std::uint8_t> reply);
    // Register `index` of a whole function 03 reply, high byte first; bytes beyond the byte count read as 0.
    static std::uint16_t registerAt(std::span<const std::uint8_t> reply, std::size_t index);

    // A gateway that has no path to the slave (exception 10), or whose slave kept silent (11), answers in its
    // place: no device answered at that address.
    static bool gatewayFoundNoDevice(std::uint8_t exceptionCode);
};
