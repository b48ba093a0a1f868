/*
 * Builds RTU frames byte by byte: address, function code and data are laid out with the high byte
 * of each 16-bit value first, and withCrc() then appends the checksum low byte first. crcOk()
 * checks a finished frame against the same order.
 */
#include "ModbusFrames.h"

#include "ModbusCrc.h"

namespace frames {

Bytes withCrc(Bytes body) {
    std::uint16_t crc = modbusCrc(body.data(), body.size());
    body.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    return body;
}

Bytes readReply(std::uint8_t address, const std::vector<std::uint16_t>& registers) {
    // The byte count has to fit one byte, so 127 registers are the most; two registers give 4.
    Bytes body{address, 0x03, static_cast<std::uint8_t>(registers.size() * 2)};
    for (std::uint16_t r : registers) {
        body.push_back(static_cast<std::uint8_t>(r >> 8));
        body.push_back(static_cast<std::uint8_t>(r & 0xFF));
    }
    return withCrc(body);
}

Bytes exceptionReply(std::uint8_t address, std::uint8_t function, std::uint8_t code) {
    // The high bit marks an exception: function 0x03 comes back as 0x83.
    return withCrc({address, static_cast<std::uint8_t>(function | 0x80), code});
}

Bytes readRequest(std::uint8_t address, std::uint16_t reg, std::uint16_t count) {
    return withCrc({address, 0x03, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg & 0xFF),
                    static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF)});
}

Bytes writeRequest(std::uint8_t address, std::uint16_t reg, std::uint16_t value) {
    return withCrc({address, 0x06, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg & 0xFF),
                    static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)});
}

bool crcOk(const Bytes& frame) {
    // A frame needs at least one byte before its CRC; this also keeps size() - 2 from wrapping
    // round.
    if (frame.size() < 3)
        return false;
    std::uint16_t crc = modbusCrc(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

} // namespace frames
