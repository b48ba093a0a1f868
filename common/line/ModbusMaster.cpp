#include "ModbusMaster.h"

#include <algorithm>
#include <thread>

namespace {

ModbusMaster::Outcome::Kind kindOf(ModbusFrame::Verdict::Kind verdict) {
    using K = ModbusMaster::Outcome;
    switch (verdict) {
    case ModbusFrame::Verdict::Whole: return K::Reply;
    case ModbusFrame::Verdict::WrongAddress: return K::WrongAddress;
    case ModbusFrame::Verdict::WrongFunction: return K::WrongFunction;
    case ModbusFrame::Verdict::BadCrc: return K::BadCrc;
    case ModbusFrame::Verdict::Exception: return K::Exception;
    case ModbusFrame::Verdict::EchoMismatch: return K::EchoMismatch;
    case ModbusFrame::Verdict::Incomplete: break;
    }
    return K::NoReply;
}

ModbusMaster::Outcome refusal(ModbusMaster::Outcome::Kind kind) {
    ModbusMaster::Outcome outcome;
    outcome.kind = kind;
    return outcome;
}

} // namespace

ModbusMaster::Outcome ModbusMaster::transact(LinkTransport& line, const ModbusFrame::Request& request,
                                             std::uint32_t budgetMs, std::int32_t attempts, Settle settle,
                                             const AttemptHook& hook) {
    if (!line.isOpen())
        return refusal(Outcome::NotOpen);
    if (cutShort_.load())
        return refusal(Outcome::CutShort);
    settleAfterUnansweredAttempt(line);
    Outcome outcome;
    for (std::int32_t i = 0; i < std::max(attempts, 1) && outcome.kind == Outcome::NoReply; ++i) {
        outcome = attempt(line, request, budgetMs);
        outcome.attempts = i + 1;
        if (hook)
            hook(outcome);
    }
    if (outcome.kind == Outcome::NoReply && settle == Settle::afterNoise && lineStayedSilent(line))
        unansweredBudget_.reset();
    return outcome;
}

// A slave that answered late is still sending, or is about to, while a new request goes out; it misses that
// request (half duplex) and its reply would pass every check of a request for the same slave and function.
// Another attempt of the same request may take such a reply: it answers the same question.
void ModbusMaster::settleAfterUnansweredAttempt(LinkTransport& line) {
    if (!unansweredBudget_)
        return;
    const std::chrono::milliseconds budget(*unansweredBudget_);
    line.dropUntilQuiet(kSettleQuietBudgets * budget, kSettleLimitBudgets * budget, cutShort_);
    unansweredBudget_.reset();
}

ModbusMaster::Outcome ModbusMaster::attempt(LinkTransport& line, const ModbusFrame::Request& request,
                                            std::uint32_t budgetMs) {
    received_ = 0;
    line.discardQueues();
    Outcome outcome;
    if (line.write(request.bytes.data(), request.bytes.size()) != request.bytes.size())
        outcome.kind = Outcome::NotWritten;
    else
        outcome.kind = collect(line, request, budgetMs, outcome.exceptionCode);
    if (outcome.kind == Outcome::NoReply)
        unansweredBudget_ = budgetMs;
    outcome.reply = std::span(reply_).first(received_);
    return outcome;
}

// Waits for the reply until the budget's milliseconds have passed since the request left the line. A step
// that ends early because bytes came costs only the time it took, so a reply that trickles in at 9600 bit/s
// gets the whole budget. A cut-short ends the wait after the step in progress.
ModbusMaster::Outcome::Kind ModbusMaster::collect(LinkTransport& line, const ModbusFrame::Request& request,
                                                  std::uint32_t budgetMs, std::uint8_t& exceptionCode) {
    if (budgetMs == 0)
        return Outcome::NoReply;
    const LinkTransport::Clock::time_point deadline = line.replyDeadline(request.bytes.size(), budgetMs);
    // A reply begins no sooner than the request has left the line, so it is whole no sooner than its length
    // in character times after that.
    const LinkTransport::Clock::time_point requestLeft =
        LinkTransport::Clock::now() + line.wireTime(request.bytes.size());
    std::size_t length = ModbusFrame::judge(request, {}).length;
    do {
        if (rules_.sleepsThroughWireTime)
            std::this_thread::sleep_until(std::min(requestLeft + line.wireTime(length), deadline));
        line.waitStep(deadline);
        if (cutShort_.load())
            return Outcome::CutShort;
        const int waiting = waitingBytes(line);
        if (waiting < 0)
            return Outcome::LineFault;
        if (waiting == 0)
            continue;
        if (takeInput(line, waiting))
            return Outcome::Overflow;

        const ModbusFrame::Verdict verdict = ModbusFrame::judge(request, std::span(reply_).first(received_));
        if (verdict.kind != ModbusFrame::Verdict::Incomplete) {
            exceptionCode = verdict.exceptionCode;
            return kindOf(verdict.kind);
        }
        if (verdict.length > rules_.replyRoom && rules_.beyondRoom == Rules::Beyond::refusedAtHeader)
            return Outcome::TooLong;
        length = verdict.length;
    } while (LinkTransport::Clock::now() < deadline);
    return Outcome::NoReply;
}

int ModbusMaster::waitingBytes(LinkTransport& line) const {
    if (!rules_.lineErrorsEndTheCall)
        return std::max(line.bytesWaiting(), 0);
    return line.lineErrorSinceLastCheck() ? -1 : line.bytesWaiting();
}

bool ModbusMaster::takeInput(LinkTransport& line, int waiting) {
    const std::size_t room = rules_.replyRoom - received_;
    const long got = line.readAvailable(reply_.data() + received_, std::min<std::size_t>(waiting, room));
    if (got > 0)
        received_ += static_cast<std::size_t>(got);
    return received_ >= rules_.replyRoom && rules_.beyondRoom == Rules::Beyond::overflowWhenFull;
}
