// The device I/O library's check of a reply to a single-register request (the line layer's
// ModbusFrame::judge, then DeviceLink::resultOf) as its bytes come in. Input: the case's head (ReplyCase.h;
// its bit 6 makes the register 65536 higher), register, value, data capacity, then the reply bytes.
// Oracles: once a verdict is reached, more bytes do not change it; a successful read has the request's
// address and function, a sound CRC and exactly one register within the capacity; a successful write is the
// exact echo of its request.

#include "DeviceLink.h"
#include "FuzzInput.h"
#include "ModbusFrame.h"
#include "ReplyCase.h"
#include "tarvesk_io.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

void checkSuccess(const ModbusFrame::Request& request, std::span<const std::uint8_t> reply, std::int32_t result,
                  std::size_t capacity) {
    fuzzCheck(reply[0] == request.address && reply[1] == request.function(),
              "accepted reply of another slave or function");
    if (request.function() == ModbusFrame::kReadHolding) {
        fuzzCheck(result == reply[2] && std::size_t(result) <= capacity, "data byte count");
        fuzzCheck(result == 2, "accepted read reply that does not carry exactly the one register");
        fuzzCheck(crcSound(reply.first(3 + reply[2] + 2)), "accepted read reply with a bad CRC");
        return;
    }
    fuzzCheck(result == DeviceIoResult::success, "write result");
    fuzzCheck(request.reg < 65536, "a write to a register beyond the frame's reach confirmed");
    fuzzCheck(std::equal(request.bytes.begin(), request.bytes.end(), reply.begin()), "accepted write echo");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const ReplyCaseHead head = ReplyCaseHead::read(in);
    std::uint32_t reg = in.word();
    if (head.choice & 0x40)
        reg += 65536;
    const std::uint16_t value = in.word();
    const std::size_t capacity = in.byte();
    const ModbusFrame::Request request =
        head.write() ? ModbusFrame::writeSingle(head.address, reg, value) : ModbusFrame::readHolding(head.address, reg, 1);
    const auto bytes = in.rest();
    // A copy of the exact length, so a read past the bytes received is caught.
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
    if (!first || first->kind != ModbusFrame::Verdict::Whole)
        return 0;
    ModbusMaster::Outcome outcome;
    outcome.kind = ModbusMaster::Outcome::Reply;
    outcome.reply = std::span(reply).first(first->length);
    const std::int32_t result = DeviceLink::resultOf(outcome, request.function(), capacity);
    if (result >= 0)
        checkSuccess(request, reply, result, capacity);
    return 0;
}
