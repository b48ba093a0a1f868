// The device I/O library's check of a reply to a single-register request (RegisterRequest::judge) as its
// bytes come in. Input: the case's head (ReplyCase.h; its bit 6 makes the register 65536 higher), register,
// value, data capacity, then the reply bytes.
// Oracles: once a verdict is reached, more bytes do not change it; a successful read has the request's
// address and function, a sound CRC and exactly one register within the capacity; a successful write is the exact
// echo of its request.

#include "FuzzInput.h"
#include "RegisterRequest.h"
#include "ReplyCase.h"
#include "tarvesk_io.h"

#include <algorithm>
#include <vector>

namespace {

void checkSuccess(std::uint32_t address, const RegisterRequest& request, std::span<const std::uint8_t> reply,
                  std::int32_t result, std::size_t capacity) {
    fuzzCheck(reply[0] == address && reply[1] == request.frame()[1], "accepted reply of another slave or function");
    if (request.frame()[1] == RegisterRequest::kReadFunction) {
        fuzzCheck(result == reply[2] && std::size_t(result) <= capacity, "data byte count");
        fuzzCheck(result == 2, "accepted read reply that does not carry exactly the one register");
        fuzzCheck(crcSound(reply.first(3 + reply[2] + 2)), "accepted read reply with a bad CRC");
        return;
    }
    fuzzCheck(result == DeviceIoResult::success, "write result");
    fuzzCheck(std::equal(request.frame().begin(), request.frame().end(), reply.begin()), "accepted write echo");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const ReplyCaseHead head = ReplyCaseHead::read(in);
    const std::uint32_t address = head.address;
    std::uint32_t reg = in.word();
    if (head.choice & 0x40)
        reg += 65536;
    const std::uint16_t value = in.word();
    const std::size_t capacity = in.byte();
    const RegisterRequest request =
        head.write() ? RegisterRequest::write(address, reg, value) : RegisterRequest::read(address, reg);
    const auto bytes = in.rest();
    // A copy of the exact length, so a read past the bytes received is caught.
    std::vector<std::uint8_t> reply(bytes.begin(), bytes.end());
    if (head.rightCrc())
        putCrc(request.frame()[1], reply);

    std::optional<RegisterRequest::Verdict> first;
    for (std::size_t received = 0; received <= reply.size(); ++received) {
        const auto verdict = request.judge(std::span(reply).first(received), capacity);
        if (first)
            fuzzCheck(verdict && verdict->result == first->result && verdict->exceptionCode == first->exceptionCode,
                      "verdict changed by later bytes");
        else
            first = verdict;
    }
    if (first && first->result >= 0)
        checkSuccess(address, request, reply, first->result, capacity);
    return 0;
}
