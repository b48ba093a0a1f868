#include "RtuFrameHandler.h"

#include "ModbusCrc.h"

using namespace modbus_exception;

namespace {

constexpr std::size_t kMinFrame = 4; // address, function, CRC
constexpr std::size_t kFixedRequest = 8;

int word(const std::vector<std::uint8_t>& frame, std::size_t at) { return (frame[at] << 8) | frame[at + 1]; }

} // namespace

RtuFrameHandler::Bytes RtuFrameHandler::withCrc(Bytes body) {
    std::uint16_t crc = modbusCrc(body.data(), body.size());
    body.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    return body;
}

bool RtuFrameHandler::crcOk(const Bytes& frame) {
    if (frame.size() < 3)
        return false;
    std::uint16_t crc = modbusCrc(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

RtuFrameHandler::Bytes RtuFrameHandler::exceptionReply(std::uint8_t address, std::uint8_t function,
                                                       std::uint8_t code) {
    return withCrc({address, static_cast<std::uint8_t>(function | 0x80), code});
}

bool RtuFrameHandler::accepts(const Bytes& frame) const {
    return frame.size() >= kMinFrame && frame[0] == address_ && crcOk(frame) && bank_.responsive();
}

std::optional<RtuFrameHandler::Bytes> RtuFrameHandler::handle(const Bytes& frame) {
    if (!accepts(frame))
        return std::nullopt;
    std::uint8_t function = frame[1];
    if (function != 0x03 && function != 0x06)
        return exceptionReply(address_, function, kIllegalFunction);
    if (frame.size() != kFixedRequest)
        return exceptionReply(address_, function, kIllegalValue);
    return function == 0x03 ? readHolding(frame) : writeSingle(frame);
}

RtuFrameHandler::Bytes RtuFrameHandler::readHolding(const Bytes& frame) {
    std::vector<std::uint16_t> values;
    if (std::uint8_t code = bank_.read(word(frame, 2), word(frame, 4), values))
        return exceptionReply(address_, 0x03, code);
    Bytes reply{address_, 0x03, static_cast<std::uint8_t>(values.size() * 2)};
    for (std::uint16_t v : values) {
        reply.push_back(static_cast<std::uint8_t>(v >> 8));
        reply.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    return withCrc(std::move(reply));
}

RtuFrameHandler::Bytes RtuFrameHandler::writeSingle(const Bytes& frame) {
    if (std::uint8_t code = bank_.write(word(frame, 2), static_cast<std::uint16_t>(word(frame, 4))))
        return exceptionReply(address_, 0x06, code);
    return Bytes(frame.begin(), frame.end()); // the echo of the request
}
