// The panel link's check of a reply as its bytes come in (ModbusFrame::judge) and the register decoding.
// Input: the case's head (ReplyCase.h), register and word of the request, then the reply bytes.
// Oracles: once a verdict is reached, more bytes do not change it; a complete reply carries the request's
// address and function and a sound CRC, and its registers re-encode to its data bytes.

#include "FuzzInput.h"
#include "ModbusFrame.h"
#include "ReplyCase.h"

#include <algorithm>
#include <optional>

namespace {

void checkComplete(std::uint32_t address, const ModbusFrame::Request& request, const ModbusFrame::Reply& reply) {
    fuzzCheck(reply[0] == address && reply[1] == request[1], "complete reply of another slave or function");
    const std::size_t length = announcedLength(request[1], reply);
    fuzzCheck(crcSound(std::span(reply).first(length)), "complete reply with a bad CRC");
    if (request[1] != ModbusFrame::kReadHolding)
        return;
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
    const std::uint32_t address = head.address;
    const std::uint8_t function = head.write() ? ModbusFrame::kWriteSingle : ModbusFrame::kReadHolding;
    const std::uint16_t reg = in.word();
    const std::uint16_t word = in.word();
    const ModbusFrame::Request request = ModbusFrame::request(address, function, reg, word);

    const auto bytes = in.take(ModbusFrame::kReplyCapacity);
    ModbusFrame::Reply reply{};
    std::copy(bytes.begin(), bytes.end(), reply.begin());
    if (head.rightCrc())
        putCrc(function, std::span(reply).first(bytes.size()));

    std::optional<ModbusFrame::Verdict> first;
    for (std::size_t received = 0; received <= bytes.size(); ++received) {
        const ModbusFrame::Verdict verdict = ModbusFrame::judge(address, request, reply, received);
        if (first)
            fuzzCheck(verdict.kind == first->kind && verdict.code == first->code, "verdict changed by later bytes");
        else if (verdict.kind != ModbusFrame::Verdict::Incomplete)
            first = verdict;
    }
    if (first && first->kind == ModbusFrame::Verdict::Complete)
        checkComplete(address, request, reply);
    return 0;
}
