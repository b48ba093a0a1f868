/*
 * Converts Modbus messages between TCP and RTU framing and cuts whole TCP frames out of a byte
 * stream. Both stream methods, take and lacking, go by soundLength, so they agree on where a frame
 * ends and on which headers are malformed. Neither changes the stream: after a whole frame the
 * caller has to drop the used bytes itself before looking for the next one.
 */
#include "MbapFrame.h"

#include "ModbusCrc.h"

namespace {

constexpr std::size_t kUnitByte = 6;

std::uint16_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

} // namespace

std::vector<std::uint8_t> MbapFrame::encode(std::uint16_t transaction, std::uint8_t unit,
                                            std::span<const std::uint8_t> pdu) {
    // The length field counts the unit id as well, so a 5-byte PDU is announced as 6.
    const std::size_t length = pdu.size() + 1;
    std::vector<std::uint8_t> out{
        static_cast<std::uint8_t>(transaction >> 8), static_cast<std::uint8_t>(transaction & 0xFF), 0,   0,
        static_cast<std::uint8_t>(length >> 8),      static_cast<std::uint8_t>(length & 0xFF),      unit};
    out.insert(out.end(), pdu.begin(), pdu.end());
    return out;
}

std::vector<std::uint8_t> MbapFrame::fromRtu(std::uint16_t transaction, std::span<const std::uint8_t> rtu) {
    // An 8-byte RTU frame yields the 5 bytes from index 1 as its PDU; with fewer than 3 bytes the
    // subtraction would wrap around.
    return encode(transaction, rtu[0], rtu.subspan(1, rtu.size() - kRtuOverhead));
}

std::vector<std::uint8_t> MbapFrame::toRtu(std::uint8_t unit, std::span<const std::uint8_t> pdu) {
    std::vector<std::uint8_t> out{unit};
    out.insert(out.end(), pdu.begin(), pdu.end());
    const std::uint16_t crc = modbusCrc(out.data(), out.size());
    out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    out.push_back(static_cast<std::uint8_t>(crc >> 8));
    return out;
}

std::optional<std::size_t> MbapFrame::soundLength(std::span<const std::uint8_t> stream) {
    const std::size_t length = word(stream, 4);
    if (word(stream, 2) != 0 || length < 2 || length > kMaxLengthField)
        return std::nullopt;
    return length;
}

MbapFrame::Taken MbapFrame::take(std::span<const std::uint8_t> stream) {
    if (stream.size() < kHeaderSize)
        return {};
    const std::optional<std::size_t> length = soundLength(stream);
    if (!length)
        return {Taken::Malformed, {}, 0};
    // The unit id is part of the header and also counted in the length, hence the minus 1: a
    // length of 6 makes a frame of 12 bytes.
    const std::size_t whole = kHeaderSize - 1 + *length;
    if (stream.size() < whole)
        return {};
    Taken taken{Taken::Whole, {}, 0};
    taken.frame.transaction = word(stream, 0);
    taken.frame.unit = stream[kUnitByte];
    taken.frame.pdu.assign(stream.begin() + kHeaderSize, stream.begin() + static_cast<std::ptrdiff_t>(whole));
    taken.used = whole;
    return taken;
}

std::size_t MbapFrame::lacking(std::span<const std::uint8_t> stream) {
    if (stream.size() < kHeaderSize)
        return kHeaderSize - stream.size();
    const std::optional<std::size_t> length = soundLength(stream);
    const std::size_t whole = length ? kHeaderSize - 1 + *length : 0;
    return whole > stream.size() ? whole - stream.size() : 0;
}
