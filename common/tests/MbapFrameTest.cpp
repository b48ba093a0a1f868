/*
 * Checks the translation between RTU frames and Modbus TCP frames, and the cutting of a TCP byte
 * stream into frames. One read request, held in both forms, is the model for the tests: they
 * convert it, cut it off at each length, double it or damage one byte. A reader asks lacking() how
 * many bytes to fetch and take() for the frame, whose `used` tells where the next one starts.
 */
#include "MbapFrame.h"
#include "ModbusCrc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Read of ten registers from 100 for slave 17, in RTU form (CRC included) and in Modbus TCP form.
const Bytes kRtuRequest = [] {
    Bytes frame{17, 0x03, 0x00, 0x64, 0x00, 0x0A};
    const std::uint16_t crc = modbusCrc(frame.data(), frame.size());
    // The CRC goes on the line low byte first, unlike the registers, which go high byte first.
    frame.push_back(crc & 0xFF);
    frame.push_back(crc >> 8);
    return frame;
}();
// The length field counts what follows it: the unit byte and five PDU bytes make 6.
const Bytes kTcpRequest{0x12, 0x34, 0x00, 0x00, 0x00, 0x06, 17, 0x03, 0x00, 0x64, 0x00, 0x0A};

TEST(MbapFrame, AnRtuRequestGetsTheHeaderInsteadOfItsCrcAndBack) {
    EXPECT_EQ(MbapFrame::fromRtu(0x1234, kRtuRequest), kTcpRequest);
    const MbapFrame::Taken taken = MbapFrame::take(kTcpRequest);
    ASSERT_EQ(taken.kind, MbapFrame::Taken::Whole);
    EXPECT_EQ(taken.used, kTcpRequest.size());
    EXPECT_EQ(taken.frame.transaction, 0x1234);
    EXPECT_EQ(MbapFrame::toRtu(taken.frame.unit, taken.frame.pdu), kRtuRequest);
}

TEST(MbapFrame, AStreamGivesWholeFramesOnly) {
    Bytes stream = kTcpRequest;
    stream.insert(stream.end(), kTcpRequest.begin(), kTcpRequest.begin() + 3);
    // Each prefix from 0 to 11 bytes must be reported as incomplete, not as malformed.
    for (std::size_t length = 0; length < kTcpRequest.size(); ++length)
        EXPECT_EQ(MbapFrame::take(std::span(stream).first(length)).kind, MbapFrame::Taken::Incomplete)
            << length;
    const MbapFrame::Taken first = MbapFrame::take(stream);
    ASSERT_EQ(first.kind, MbapFrame::Taken::Whole);
    EXPECT_EQ(MbapFrame::take(std::span(stream).subspan(first.used)).kind, MbapFrame::Taken::Incomplete);
}

TEST(MbapFrame, AForeignProtocolOrAnImpossibleLengthIsMalformed) {
    struct Case {
        std::size_t at;
        std::uint8_t value;
    };
    // Offsets 2 and 3 hold the protocol, which must be 0. Offsets 4 and 5 hold the length: 0x0106
    // is 262, too long, while 1 leaves a unit without a function and 0 not even a unit.
    const Case cases[] = {{2, 0x01}, {3, 0x01}, {4, 0x01}, {5, 0x01}, {5, 0x00}};
    for (const Case& c : cases) {
        Bytes frame = kTcpRequest;
        frame[c.at] = c.value;
        EXPECT_EQ(MbapFrame::take(frame).kind, MbapFrame::Taken::Malformed) << c.at << " " << int(c.value);
    }
}

TEST(MbapFrame, AReaderIsToldWhatTheFirstFrameStillLacksAndNoMore) {
    Bytes stream = kTcpRequest;
    stream.insert(stream.end(), kTcpRequest.begin(), kTcpRequest.end());
    for (std::size_t length = 0; length <= kTcpRequest.size(); ++length) {
        // The length field is known only once the header is there, so until then just the rest of
        // the header is asked for. With 10 of the 12 bytes read, 2 are lacking.
        const std::size_t expected = length < MbapFrame::kHeaderSize ? MbapFrame::kHeaderSize - length
                                                                     : kTcpRequest.size() - length;
        EXPECT_EQ(MbapFrame::lacking(std::span(stream).first(length)), expected) << length;
    }
    EXPECT_EQ(MbapFrame::lacking(stream), 0u) << "a second frame behind the first is not asked for";
    Bytes malformed = kTcpRequest;
    malformed[4] = 0x01; // a length of 262
    // A malformed header asks for nothing, so a reader does not wait for bytes that may never
    // come.
    EXPECT_EQ(MbapFrame::lacking(std::span(malformed).first(MbapFrame::kHeaderSize)), 0u);
}

// The Modbus TCP frame of an RTU frame, sized without being built: from the shortest frame (an exception
// reply) to the longest (a PDU of 253 bytes).
TEST(MbapFrame, TheSizeOfAnRtuFrameInModbusTcpFormIsTheSizeOfItsFrame) {
    // RTU adds 3 bytes to the PDU (slave and CRC), Modbus TCP adds 7: a PDU of 253 bytes gives 256
    // and 260.
    for (const std::size_t pduSize : {2u, 3u, 5u, 23u, 253u}) {
        SCOPED_TRACE(pduSize);
        const Bytes pdu(pduSize, 0x5A);
        const std::vector<std::uint8_t> rtu = MbapFrame::toRtu(17, pdu);
        EXPECT_EQ(MbapFrame::tcpSize(rtu.size()), MbapFrame::encode(7, 17, pdu).size());
        EXPECT_EQ(MbapFrame::tcpSize(rtu.size()), MbapFrame::fromRtu(7, rtu).size());
    }
}

} // namespace
