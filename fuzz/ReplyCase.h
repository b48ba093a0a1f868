#pragma once
// A reply case of the link libraries' fuzzers: the start of the input, the oracles' CRC check, and the right
// CRC put where the reply's own length puts it, so that changed replies get past the parser's CRC check.

#include "FuzzInput.h"
#include "ModbusCrc.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The first two bytes of a case: the slave address and a choice byte (bit 0: a write, else a read; bit 1: the
// reply gets its right CRC; bit 7: the address is 256 higher, one never answered).
struct ReplyCaseHead {
    std::uint32_t address = 0;
    std::uint8_t choice = 0;

    static ReplyCaseHead read(FuzzInput& in) {
        ReplyCaseHead head{in.byte(), in.byte()};
        if (head.choice & 0x80)
            head.address += 256;
        return head;
    }
    bool write() const { return choice & 1; }
    bool rightCrc() const { return choice & 2; }
};

// The length a reply to `function` (03 or 06) announces in its first three bytes.
inline std::size_t announcedLength(std::uint8_t function, std::span<const std::uint8_t> reply) {
    if (reply[1] & 0x80)
        return 5;
    return function == 0x03 ? 5u + reply[2] : 8u;
}

// True when the frame's last two bytes are its CRC, low byte first.
inline bool crcSound(std::span<const std::uint8_t> frame) {
    const std::uint16_t crc = modbusCrc(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

// Puts the right CRC into the reply's last two announced bytes when they are there.
inline void putCrc(std::uint8_t function, std::span<std::uint8_t> reply) {
    if (reply.size() < 3)
        return;
    const std::size_t length = announcedLength(function, reply);
    if (reply.size() < length)
        return;
    const std::uint16_t crc = modbusCrc(reply.data(), length - 2);
    reply[length - 2] = static_cast<std::uint8_t>(crc & 0xFF);
    reply[length - 1] = static_cast<std::uint8_t>(crc >> 8);
}
