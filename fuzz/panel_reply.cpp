// The panel link's check of a reply as its bytes come in (the line layer's ModbusFrame::judge, with the
// panel's request of a write as its frame carries it) and the register decoding.
// Input: the case's head (ReplyCase.h), register and word of the request, then the reply bytes.
// Oracles: once a verdict is reached, more bytes do not change it; a whole reply carries the request's
// address and function and a sound CRC, and its registers re-encode to its data bytes.

#include "FuzzInput.h"
#include "ModbusFrame.h"
#include "ReplyCase.h"

#include <optional>
#include <vector>

namespace {

void checkWhole(const ModbusFrame::Request& request, std::span<const std::uint8_t> reply) {
    fuzzCheck(reply[0] == request.address && reply[1] == request.function(), "whole reply of another slave or function");
    const std::size_t length = announcedLength(request.function(), reply);
    fuzzCheck(crcSound(reply.first(length)), "whole reply with a bad CRC");
    if (request.function() != ModbusFrame::kReadHolding) {
        fuzzCheck(std::equal(request.bytes.begin(), request.bytes.end(), reply.begin()), "accepted write echo");
        return;
    }
    const std::size_t byteCount = reply[2];
    fuzzCheck(ModbusFrame::registerCount(reply) == (byteCount + 1) / 2, "register count");
    for (std::size_t i = 0; i < ModbusFrame::registerCount(reply); ++i) {
        const std::uint16_t value = ModbusFrame::registerAt(reply, i);
        fuzzCheck(reply[3 + 2 * i] == value >> 8, "register's high byte");
        fuzzCheck(2 * i + 1 < byteCount ? reply[4 + 2 * i] == (value & 0xFF) : (value & 0xFF) == 0,
                  "register's low byte");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const ReplyCaseHead head = ReplyCaseHead::read(in);
    const std::uint16_t reg = in.word();
    const std::uint16_t word = in.word();
    const ModbusFrame::Request request = head.write() ? ModbusFrame::writeSingle(head.address, reg, word)
                                                      : ModbusFrame::readHolding(head.address, reg, word);

    // A copy of the exact length, so a read past the bytes received is caught.
    const auto bytes = in.rest();
    std::vector<std::uint8_t> reply(bytes.begin(), bytes.end());
    if (head.rightCrc())
        putCrc(request.function(), reply);

    std::optional<ModbusFrame::Verdict> first;
    for (std::size_t received = 0; received <= reply.size(); ++received) {
        const ModbusFrame::Verdict verdict = ModbusFrame::judge(request, std::span(reply).first(received));
        if (first)
            fuzzCheck(verdict.kind == first->kind && verdict.exceptionCode == first->exceptionCode,
                      "verdict changed by later bytes");
        else if (verdict.kind != ModbusFrame::Verdict::Incomplete)
            first = verdict;
    }
    if (first && first->kind == ModbusFrame::Verdict::Whole)
        checkWhole(request, reply);
    return 0;
}
