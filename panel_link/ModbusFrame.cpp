/*
 * Builds request frames and checks a reply that is still arriving. The caller can run judge again
 * as bytes come in: it asks for more, fails the reply or declares it complete, and the CRC is
 * checked only once the whole length is there. The register helpers take the byte count in the
 * buffer as it stands, so they belong after a complete verdict.
 */
#include "ModbusFrame.h"

#include "ModbusCrc.h"

namespace {

constexpr std::uint8_t kExceptionBit = 0x80;
constexpr std::size_t kHeaderSize = 3;     // address, function, byte count or exception code
constexpr std::size_t kExceptionSize = 5;  // header and CRC
constexpr std::size_t kReadOverhead = 5;   // header and CRC around the data bytes
constexpr std::size_t kWriteEchoSize = 8;  // a write comes back as its own request

std::uint8_t lowByte(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t highByte(std::uint32_t v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); }

} // namespace

ModbusFrame::Request ModbusFrame::request(std::uint32_t address, std::uint8_t function, std::uint32_t reg,
                                          std::uint16_t word) {
    // Address 1, function 3, register 203 and word 1 give 01 03 00 CB 00 01; the two zeros are
    // room for the CRC over those six bytes.
    Request frame{lowByte(address), function, highByte(reg), lowByte(reg), highByte(word), lowByte(word), 0, 0};
    const std::uint16_t crc = modbusCrc(frame.data(), kRequestSize - 2);
    frame[6] = lowByte(crc);
    frame[7] = highByte(crc);
    return frame;
}

ModbusFrame::Verdict ModbusFrame::judge(std::uint32_t address, const Request& request, const Reply& reply,
                                        std::size_t received) {
    if (received < kHeaderSize)
        return {Verdict::Incomplete, 0, kExceptionSize};
    if (reply[0] != address)
        return {Verdict::Failed, PanelLinkResult::wrongAddress};
    const bool isException = (reply[1] & kExceptionBit) != 0;
    if (!isException && reply[1] != request[1])
        return {Verdict::Failed, PanelLinkResult::wrongFunction};

    // A read of two registers has a byte count of 4 and so 9 bytes in all.
    const std::size_t expected = isException                ? kExceptionSize
                                 : request[1] == kReadHolding ? reply[2] + kReadOverhead
                                                             : kWriteEchoSize;
    // A byte count of 251 fills the 256-byte buffer exactly; 252 would need 257, and the CRC below
    // would be read past the end.
    if (expected > kReplyCapacity)
        return {Verdict::Failed, PanelLinkResult::portOrLine};
    if (received < expected)
        return {Verdict::Incomplete, 0, expected};

    const std::uint16_t crc = modbusCrc(reply.data(), expected - 2);
    if (reply[expected - 2] != lowByte(crc) || reply[expected - 1] != highByte(crc))
        return {Verdict::Failed, PanelLinkResult::badCrc};
    if (isException)
        return {Verdict::Failed, PanelLinkResult::exception};
    return {Verdict::Complete};
}

std::size_t ModbusFrame::registerCount(const Reply& reply) { return (reply[2] + 1u) / 2u; }

std::uint16_t ModbusFrame::registerAt(const Reply& reply, std::size_t index) {
    const std::size_t byteCount = reply[2];
    const std::size_t high = 2 * index;
    // With a byte count of 3, register 1 takes its high byte from reply[5] and 0 as its low byte,
    // because reply[6] already belongs to the CRC.
    const std::uint8_t hi = high < byteCount ? reply[kHeaderSize + high] : 0;
    const std::uint8_t lo = high + 1 < byteCount ? reply[kHeaderSize + high + 1] : 0;
    return static_cast<std::uint16_t>((hi << 8) | lo);
}
