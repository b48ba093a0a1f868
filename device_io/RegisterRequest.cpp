/*
 * Builds the eight-byte request for one register and judges the reply to it. The constructor fixes
 * the frame together with its CRC. Judging changes no state, so it can be repeated on a growing
 * reply: the header is checked first, then the expected length is awaited, and only a complete
 * frame goes on to the CRC and content checks. That order lets the later steps index the reply
 * without length tests of their own.
 */
#include "RegisterRequest.h"

#include "ModbusCrc.h"
#include "tarvesk_io.h"

namespace {

constexpr std::uint8_t kExceptionFlag = 0x80;
constexpr std::size_t kExceptionReplyLength = 5;
constexpr std::size_t kHeaderLength = 3; // address, function, data byte count or exception code
constexpr std::uint8_t kRegisterBytes = 2; // the one register a read asks for

std::uint8_t highByte(std::uint32_t word) { return static_cast<std::uint8_t>((word >> 8) & 0xFF); }
std::uint8_t lowByte(std::uint32_t word) { return static_cast<std::uint8_t>(word & 0xFF); }

// The CRC travels low byte first, unlike the register and value words. The frame needs at least
// two bytes or the subtraction wraps; the shortest one passed here has five.
bool crcMatches(std::span<const std::uint8_t> frame) {
    const std::uint16_t crc = modbusCrc(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == lowByte(crc) && frame[frame.size() - 1] == highByte(crc);
}

} // namespace

RegisterRequest::RegisterRequest(std::uint32_t address, std::uint32_t reg, std::uint8_t function, std::uint16_t word)
    : address_(address), reg_(reg) {
    // The two zeros hold the place of the CRC, which covers the six bytes before them.
    frame_ = {lowByte(address), function, highByte(reg), lowByte(reg), highByte(word), lowByte(word), 0, 0};
    const std::uint16_t crc = modbusCrc(frame_.data(), kFrameSize - 2);
    frame_[6] = lowByte(crc);
    frame_[7] = highByte(crc);
}

RegisterRequest RegisterRequest::read(std::uint32_t address, std::uint32_t reg) {
    // In a read the last word is the number of registers asked for; in a write it is the value.
    return RegisterRequest(address, reg, kReadFunction, 1);
}

RegisterRequest RegisterRequest::write(std::uint32_t address, std::uint32_t reg, std::uint16_t value) {
    return RegisterRequest(address, reg, kWriteFunction, value);
}

std::optional<RegisterRequest::Verdict> RegisterRequest::judge(std::span<const std::uint8_t> reply,
                                                               std::size_t dataCapacity) const {
    if (reply.size() < kHeaderLength)
        return std::nullopt;
    const bool exception = (reply[1] & kExceptionFlag) != 0;
    if (reply[0] != address_ || (!exception && reply[1] != function()))
        return Verdict{DeviceIoResult::foreignReply};
    const std::size_t length = expectedLength(reply);
    if (reply.size() < length)
        return std::nullopt;
    // Bytes after the expected end are cut off, so they do not enter the CRC.
    return judgeComplete(reply.first(length), dataCapacity);
}

std::size_t RegisterRequest::expectedLength(std::span<const std::uint8_t> reply) const {
    if (reply[1] & kExceptionFlag)
        return kExceptionReplyLength;
    // A read reply with two data bytes is 3 + 2 + 2 = 7 long; a write is answered by an echo as
    // long as the request.
    return function() == kReadFunction ? kHeaderLength + reply[2] + 2 : kFrameSize;
}

RegisterRequest::Verdict RegisterRequest::judgeComplete(std::span<const std::uint8_t> reply,
                                                        std::size_t dataCapacity) const {
    if (!crcMatches(reply))
        return {DeviceIoResult::crcError};
    if (reply[1] & kExceptionFlag)
        return {DeviceIoResult::exceptionReply, reply[2]};
    // Tested after the CRC, so a corrupted byte count is not reported as a small buffer.
    if (function() == kReadFunction && reply[2] > dataCapacity)
        return {DeviceIoResult::bufferTooSmall};
    if (function() == kReadFunction)
        return {reply[2] == kRegisterBytes ? reply[2] : DeviceIoResult::foreignReply};
    // Compared with the full register number, not with the frame: register 65636 goes out as 100,
    // and an echo of 100 does not match it.
    const std::uint32_t echoedRegister = (std::uint32_t{reply[2]} << 8) | reply[3];
    const bool echoed = echoedRegister == reg_ && reply[4] == frame_[4] && reply[5] == frame_[5];
    return {echoed ? DeviceIoResult::success : DeviceIoResult::echoMismatch};
}
