/*
 * Answers Modbus requests from a register bank. handle() drops a frame that accepts() refuses,
 * then checks function and length, and passes the two register words to the bank. A nonzero code
 * from the bank becomes an exception reply. Broadcast writes take a separate path that yields no
 * reply.
 */
#include "RtuFrameHandler.h"

#include "ModbusCrc.h"

using namespace ModbusException;

namespace {

constexpr std::size_t kMinFrame = 4; // address, function, CRC

} // namespace

RtuFrameHandler::Bytes RtuFrameHandler::withCrc(Bytes body) {
    // The CRC goes out low byte first, unlike the register words: a CRC of 0x1234 is sent as 34
    // 12.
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
    // The high bit of the function marks an exception, so a refused function 03 comes back as
    // 0x83.
    return withCrc({address, static_cast<std::uint8_t>(function | 0x80), code});
}

bool RtuFrameHandler::accepts(const Bytes& frame) const {
    // The length test must stay first, since an empty frame has no frame[0].
    return frame.size() >= kMinFrame && frame[0] == address_ && crcOk(frame) && bank_.responsive();
}

std::optional<RtuFrameHandler::Bytes> RtuFrameHandler::handle(const Bytes& frame) {
    if (!accepts(frame))
        return std::nullopt;
    std::uint8_t function = frame[1];
    // Function before length: an unsupported function gets exception 01 whatever its length, and a
    // read or write of the wrong length gets the illegal value code.
    if (function != kRead && function != kWrite)
        return exceptionReply(address_, function, kIllegalFunction);
    if (frame.size() != kFixedRequest)
        return exceptionReply(address_, function, kIllegalValue);
    return function == kRead ? readHolding(frame) : writeSingle(frame);
}

void RtuFrameHandler::carryOutBroadcast(const Bytes& frame) {
    // isReadOrWrite() comes first because it proves the 8 bytes that the later indexing needs.
    if (isReadOrWrite(frame) && frame[0] == kBroadcast && frame[1] == kWrite && crcOk(frame) && bank_.responsive())
        bank_.write(wordAt(frame, 2), static_cast<std::uint16_t>(wordAt(frame, 4)));
}

RtuFrameHandler::Bytes RtuFrameHandler::readHolding(const Bytes& frame) {
    std::vector<std::uint16_t> values;
    if (std::uint8_t code = bank_.read(wordAt(frame, 2), wordAt(frame, 4), values))
        return exceptionReply(address_, kRead, code);
    // The byte count has to fit one byte: 125 registers give 250.
    Bytes reply{address_, kRead, static_cast<std::uint8_t>(values.size() * 2)};
    for (std::uint16_t v : values) {
        reply.push_back(static_cast<std::uint8_t>(v >> 8));
        reply.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    return withCrc(std::move(reply));
}

RtuFrameHandler::Bytes RtuFrameHandler::writeSingle(const Bytes& frame) {
    if (std::uint8_t code = bank_.write(wordAt(frame, 2), static_cast<std::uint16_t>(wordAt(frame, 4))))
        return exceptionReply(address_, kWrite, code);
    return Bytes(frame.begin(), frame.end()); // the echo of the request
}
