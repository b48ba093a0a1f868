/*
 * Builds the 8-byte read and write requests and judges the reply to one while its bytes are still
 * arriving. judge keeps no state, so a caller can pass it the same growing buffer again and again
 * until the verdict is no longer Incomplete. The methods that read register data index into the
 * reply without checking its size, so they need one that judge has found Whole.
 */
#include "ModbusFrame.h"

#include "ModbusCrc.h"

namespace {

constexpr std::uint8_t kExceptionBit = 0x80;
constexpr std::size_t kHeaderSize = 3;     // address, function, byte count or exception code
constexpr std::size_t kExceptionSize = 5;  // header and CRC
constexpr std::size_t kReadOverhead = 5;   // header and CRC around the data bytes
constexpr std::size_t kWriteEchoSize = 8;  // a write comes back as its own request
constexpr std::uint8_t kGatewayNoPath = 0x0A;
constexpr std::uint8_t kGatewayNoAnswer = 0x0B;

std::uint8_t lowByte(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t highByte(std::uint32_t v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); }

// Only the low bits of address and reg fit into the bytes, but the request keeps both numbers
// whole for judge to compare with the reply.
ModbusFrame::Request frame(std::uint32_t address, std::uint8_t function, std::uint32_t reg, std::uint16_t word) {
    ModbusFrame::Request request{{lowByte(address), function, highByte(reg), lowByte(reg), highByte(word),
                                  lowByte(word), 0, 0},
                                 address, reg};
    const std::uint16_t crc = modbusCrc(request.bytes.data(), ModbusFrame::kRequestSize - 2);
    request.bytes[6] = lowByte(crc);
    request.bytes[7] = highByte(crc);
    return request;
}

// Needs at least 2 bytes, and the CRC must be the last two of the span; judge passes 5 or more.
bool crcSound(std::span<const std::uint8_t> reply) {
    const std::uint16_t crc = modbusCrc(reply.data(), reply.size() - 2);
    return reply[reply.size() - 2] == lowByte(crc) && reply[reply.size() - 1] == highByte(crc);
}

// The register is compared at full width: a write to 0x10001 goes out as 0x0001, and the echo of
// that counts as a mismatch.
bool echoes(const ModbusFrame::Request& request, std::span<const std::uint8_t> reply) {
    const std::uint32_t echoedRegister = (std::uint32_t{reply[2]} << 8) | reply[3];
    return echoedRegister == request.reg && reply[4] == request.bytes[4] && reply[5] == request.bytes[5];
}

} // namespace

ModbusFrame::Request ModbusFrame::readHolding(std::uint32_t address, std::uint32_t reg, std::uint16_t count) {
    return frame(address, kReadHolding, reg, count);
}

ModbusFrame::Request ModbusFrame::writeSingle(std::uint32_t address, std::uint32_t reg, std::uint16_t value) {
    return frame(address, kWriteSingle, reg, value);
}

ModbusFrame::Verdict ModbusFrame::judge(const Request& request, std::span<const std::uint8_t> received) {
    if (received.size() < kHeaderSize)
        return {Verdict::Incomplete, kExceptionSize};
    // The address is also compared whole, so a request to 257 goes out as 1 and a reply from slave
    // 1 is refused.
    if (received[0] != request.address)
        return {Verdict::WrongAddress, kHeaderSize};
    const bool isException = (received[1] & kExceptionBit) != 0;
    if (!isException && received[1] != request.function())
        return {Verdict::WrongFunction, kHeaderSize};

    // The third byte is the data size only in a read reply: for two registers it is 4, making 9
    // bytes in all. An exception or a write echo has a fixed size.
    const std::size_t expected = isException                         ? kExceptionSize
                                 : request.function() == kReadHolding ? received[2] + kReadOverhead
                                                                      : kWriteEchoSize;
    if (received.size() < expected)
        return {Verdict::Incomplete, expected};
    // Trailing bytes must be cut off first, because the CRC is looked for at the end of the span.
    const std::span<const std::uint8_t> reply = received.first(expected);
    if (!crcSound(reply))
        return {Verdict::BadCrc, expected};
    if (isException)
        return {Verdict::Exception, expected, reply[2]};
    if (request.function() == kWriteSingle && !echoes(request, reply))
        return {Verdict::EchoMismatch, expected};
    return {Verdict::Whole, expected};
}

bool ModbusFrame::carriesAskedCount(const Request& request, std::span<const std::uint8_t> reply) {
    // Bytes 4 and 5 hold a count only in a read request, in a write they are the value; 3
    // registers asked for need 6 data bytes.
    const std::size_t asked = (std::size_t{request.bytes[4]} << 8) | request.bytes[5];
    return byteCount(reply) == 2 * asked;
}

std::uint16_t ModbusFrame::registerAt(std::span<const std::uint8_t> reply, std::size_t index) {
    const std::size_t count = byteCount(reply);
    const std::size_t high = 2 * index;
    // Each half is checked by itself: with a byte count of 3, register 1 takes its high byte from
    // the reply and 0 as its low byte.
    const std::uint8_t hi = high < count ? reply[kHeaderSize + high] : 0;
    const std::uint8_t lo = high + 1 < count ? reply[kHeaderSize + high + 1] : 0;
    return static_cast<std::uint16_t>((hi << 8) | lo);
}

bool ModbusFrame::gatewayFoundNoDevice(std::uint8_t exceptionCode) {
    return exceptionCode == kGatewayNoPath || exceptionCode == kGatewayNoAnswer;
}
