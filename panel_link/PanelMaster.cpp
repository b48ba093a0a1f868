#include "PanelMaster.h"

#include <algorithm>
#include <thread>

std::int32_t PanelMaster::readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                                  std::int32_t tries) {
    if (!value)
        return 0;
    Call call{Kind::ReadOne, address, ModbusFrame::request(address, ModbusFrame::kReadHolding, reg, 1)};
    const std::int32_t outcome = run(call, port_.readBudget(), tries);
    *value = outcome == kSucceeded ? call.value : outcome;
    return outcome == kSucceeded;
}

std::int32_t PanelMaster::probeOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value) {
    const std::int32_t result = readOne(address, reg, value, 1);
    if (result == kSucceeded || !value)
        return result;
    if (*value == PanelLinkResult::exception && gatewayFoundNoDevice())
        *value = PanelLinkResult::noReply;
    else if (*value == PanelLinkResult::noReply && received_ == 0 && port_.line().bytesWaiting() <= 0)
        unansweredBudget_.reset();
    return result;
}

// A gateway that has no path to the address, or whose device kept silent, answers in its place with
// exception 10 or 11: to a search of the line that address is silent, no device is there.
bool PanelMaster::gatewayFoundNoDevice() const {
    constexpr std::uint8_t kNoPath = 0x0A;
    constexpr std::uint8_t kNoAnswer = 0x0B;
    return received_ >= 3 && (reply_[1] & 0x80) != 0 && (reply_[2] == kNoPath || reply_[2] == kNoAnswer);
}

std::int32_t PanelMaster::readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count,
                                   std::int32_t* values, std::int32_t capacity, std::int32_t tries) {
    if (!count)
        return 0;
    if (!values) {
        *count = PanelLinkResult::portOrLine;
        return 0;
    }
    const auto asked = static_cast<std::uint16_t>(*count & 0xFF);
    Call call{Kind::ReadMany, address, ModbusFrame::request(address, ModbusFrame::kReadHolding, reg, asked), values,
              capacity, asked};
    const std::int32_t outcome = run(call, port_.readBudget(), tries);
    *count = outcome == kSucceeded ? call.delivered : outcome;
    return outcome == kSucceeded;
}

std::int32_t PanelMaster::write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) {
    if (!value)
        return 0;
    const auto word = static_cast<std::uint16_t>(*value & 0xFFFF);
    Call call{Kind::Write, address, ModbusFrame::request(address, ModbusFrame::kWriteSingle, reg, word)};
    const std::int32_t outcome = run(call, port_.writeBudget(), tries);
    if (outcome != kSucceeded)
        *value = outcome;
    return outcome == kSucceeded;
}

std::int32_t PanelMaster::run(Call& call, std::uint32_t budget, std::int32_t tries) {
    if (!port_.isOpen() || cutShort_.load())
        return PanelLinkResult::portOrLine;
    settleAfterUnansweredAttempt();
    const std::int32_t attempts = std::max(tries, 1);
    std::int32_t outcome = PanelLinkResult::noReply;
    for (std::int32_t i = 0; i < attempts && outcome == PanelLinkResult::noReply; ++i)
        outcome = attempt(call, budget);
    return outcome;
}

// A relay that answered late is still sending, or is about to, while a new request goes out; it misses
// that request (half duplex) and its reply would pass every check of the new one when the two read as many
// registers. Another attempt of the same request may take such a reply: it answers the same question.
void PanelMaster::settleAfterUnansweredAttempt() {
    if (!unansweredBudget_)
        return;
    const std::chrono::milliseconds budget(*unansweredBudget_);
    port_.line().dropUntilQuiet(kSettleQuietBudgets * budget, kSettleLimitBudgets * budget, cutShort_);
    unansweredBudget_.reset();
}

std::int32_t PanelMaster::attempt(Call& call, std::uint32_t budget) {
    if (call.kind == Kind::ReadMany && call.capacity > 0)
        std::fill_n(call.values, call.capacity, 0);
    reply_.fill(0);
    received_ = 0;
    LinkTransport& line = port_.line();
    line.discardQueues();
    const bool written = line.write(call.request.data(), call.request.size()) == call.request.size();
    const std::int32_t outcome = written ? collect(call, budget) : lineFault(call);
    if (outcome == PanelLinkResult::noReply)
        unansweredBudget_ = budget;
    if (const TraceHook trace = trace_.load())
        trace(call.request.data(), static_cast<std::int32_t>(call.request.size()), reply_.data(),
               static_cast<std::int32_t>(received_), outcome);
    return outcome;
}

// Waits for the reply until the budget's milliseconds have passed since the request left the line. A step
// that ends early because bytes came costs only the time it took, so a reply that trickles in at 9600 bit/s
// gets the whole budget. While the reply cannot yet be whole (the request still on the line, then the bytes
// the reply still lacks at the line's speed) the thread sleeps through, instead of waking for every byte:
// the outcome and the budget stay the same, the wake-ups drop from one a byte to a few a reply.
// A cut-short ends the wait after the step in progress.
std::int32_t PanelMaster::collect(Call& call, std::uint32_t budget) {
    if (budget == 0)
        return PanelLinkResult::noReply;
    LinkTransport& line = port_.line();
    const LinkTransport::Clock::time_point deadline = line.replyDeadline(call.request.size(), budget);
    // A reply begins no sooner than the request has left the line, so it is whole no sooner than its length
    // in character times after that.
    const LinkTransport::Clock::time_point requestLeft =
        LinkTransport::Clock::now() + line.wireTime(call.request.size());
    const auto notWholeBefore = [&](std::size_t length) { return requestLeft + line.wireTime(length); };
    std::size_t length = ModbusFrame::judge(call.address, call.request, reply_, 0).length;
    do {
        std::this_thread::sleep_until(std::min(notWholeBefore(length), deadline));
        line.waitStep(deadline);
        if (cutShort_.load())
            return PanelLinkResult::portOrLine;
        const int waiting = line.lineErrorSinceLastCheck() ? -1 : line.bytesWaiting();
        if (waiting < 0)
            return lineFault(call);
        if (waiting == 0)
            continue;
        const std::size_t room = reply_.size() - received_;
        const long got = line.readAvailable(reply_.data() + received_, std::min<std::size_t>(waiting, room));
        if (got > 0)
            received_ += static_cast<std::size_t>(got);

        const ModbusFrame::Verdict verdict = ModbusFrame::judge(call.address, call.request, reply_, received_);
        if (verdict.kind == ModbusFrame::Verdict::Failed)
            return verdict.code;
        if (verdict.kind == ModbusFrame::Verdict::Complete)
            return deliver(call);
        length = verdict.length;
    } while (LinkTransport::Clock::now() < deadline);
    return PanelLinkResult::noReply;
}

// A line that fails a query or a write ends the call. The relay's version read is what notices a broken
// line: it brings the port back.
std::int32_t PanelMaster::lineFault(const Call& call) {
    if (call.kind == Kind::ReadOne)
        port_.reOpen();
    return PanelLinkResult::portOrLine;
}

std::int32_t PanelMaster::deliver(Call& call) const {
    switch (call.kind) {
    case Kind::ReadOne:
        if (!ModbusFrame::carriesRegisters(reply_, call.asked))
            return PanelLinkResult::portOrLine;
        call.value = ModbusFrame::registerAt(reply_, 0);
        return kSucceeded;
    case Kind::ReadMany: {
        const std::size_t count = ModbusFrame::registerCount(reply_);
        if (call.capacity < 0 || count > static_cast<std::size_t>(call.capacity) ||
            !ModbusFrame::carriesRegisters(reply_, call.asked))
            return PanelLinkResult::portOrLine;
        for (std::size_t i = 0; i < count; ++i)
            call.values[i] = ModbusFrame::registerAt(reply_, i);
        call.delivered = static_cast<std::int32_t>(count);
        return kSucceeded;
    }
    case Kind::Write:
        return std::equal(reply_.begin() + 2, reply_.begin() + 6, call.request.begin() + 2) ? kSucceeded
                                                                                           : PanelLinkResult::echoMismatch;
    }
    return PanelLinkResult::portOrLine;
}
