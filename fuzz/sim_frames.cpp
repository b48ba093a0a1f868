// The simulator's RTU framer and its Modbus slave (RtuFramer, RtuFrameHandler over the relay model).
// Input: chunks of the byte stream from the master, each a byte with the pause before it (ms, low 7 bits; the
// high bit appends the right CRC to the chunk, so that new requests get past the CRC check), a length and
// the bytes.
// Oracles: every byte pushed comes out in a frame of at most 256 bytes or is counted as dropped; only an
// accepted frame is answered; a reply has the slave's address, the request's function (with the exception
// bit when refused) and a sound CRC; a read gives the registers the relay holds, a write echoes the request.

#include "RtuFrameHandler.h"
#include "RtuFramer.h"
#include "SimulatorRelay.h"

#include <chrono>
#include <utility>
#include <vector>

namespace {

constexpr std::uint8_t kAddress = 1;

void checkReply(RelayModel& relay, const RtuFrameHandler::Bytes& frame, const RtuFrameHandler::Bytes& reply) {
    fuzzCheck(reply.size() >= 5 && RtuFrameHandler::crcOk(reply), "reply with a bad CRC");
    fuzzCheck(reply[0] == kAddress && (reply[1] & 0x7F) == (frame[1] & 0x7F), "reply's address or function");
    if (reply[1] & 0x80)
        return;
    if (frame[1] == RtuFrameHandler::kWrite) {
        fuzzCheck(reply == frame, "write not echoed");
        return;
    }
    const int start = RtuFrameHandler::wordAt(frame, 2);
    const int count = RtuFrameHandler::wordAt(frame, 4);
    fuzzCheck(reply[2] == 2 * count && reply.size() == std::size_t(5 + 2 * count), "read reply's length");
    std::vector<std::uint16_t> held;
    fuzzCheck(relay.read(start, count, held) == ModbusException::kNone, "registers read twice differ");
    for (int i = 0; i < count; ++i)
        fuzzCheck(RtuFrameHandler::wordAt(reply, std::size_t(3 + 2 * i)) == held[std::size_t(i)], "register value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::unique_ptr<RelayModel> relay = freshRelay();
    RtuFrameHandler handler(*relay, kAddress);
    RtuFramer framer;
    auto now = RtuFramer::Clock::time_point{} + std::chrono::hours(1);
    std::size_t pushed = 0, framed = 0, dropped = 0;

    auto takeFrames = [&] {
        while (auto frame = framer.take(now)) {
            fuzzCheck(!frame->empty() && frame->size() <= RtuFramer::kMaxFrame, "frame size");
            framed += frame->size();
            const bool accepted = handler.accepts(*frame);
            const auto reply = handler.handle(*frame);
            fuzzCheck(!reply || accepted, "answer to a frame not accepted");
            if (reply)
                checkReply(*relay, *frame, *reply);
        }
        dropped += framer.takeTooLong();
    };
    while (!in.empty()) {
        const std::uint8_t pause = in.byte();
        now += std::chrono::milliseconds(pause & 0x7F);
        const auto part = in.take(in.byte());
        RtuFrameHandler::Bytes chunk(part.begin(), part.end());
        if (pause & 0x80)
            chunk = RtuFrameHandler::withCrc(std::move(chunk));
        framer.push(chunk.data(), chunk.size(), now);
        pushed += chunk.size();
        takeFrames();
    }
    now += std::chrono::seconds(1);
    takeFrames();
    fuzzCheck(!framer.deadline(), "bytes left waiting after a long quiet");
    fuzzCheck(framed + dropped == pushed, "bytes lost or made up by the framer");
    return 0;
}
