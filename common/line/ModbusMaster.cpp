#include "ModbusMaster.h"

#include <algorithm>
#include <thread>
#include <utility>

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
    startOnForgottenLine();
    settleAfterUnansweredAttempt(line);
    // A write is never sent twice: a command would be carried out twice, and a late reply passes for a write's
    // only when it is the echo of the same write, which was carried out. Where replies name their request, a
    // late one is told apart without asking again.
    bool confirming =
        lateReplyPending_ && request.function() == ModbusFrame::kReadHolding && !line.repliesNameTheirRequest();
    Outcome outcome;
    std::int32_t sent = 0;
    const auto send = [&] {
        outcome = attempt(line, request, budgetMs);
        outcome.attempts = ++sent;
        if (hook)
            hook(outcome);
    };
    for (std::int32_t i = 0; i < std::max(attempts, 1) && outcome.kind == Outcome::NoReply; ++i) {
        send();
        if (outcome.kind == Outcome::Reply && std::exchange(confirming, false))
            send(); // the slave has just ended a reply, so it hears this request
    }
    if (outcome.kind == Outcome::NoReply) {
        if (settle == Settle::afterNoise && lineStayedSilent(line))
            unansweredBudget_.reset();
        else
            lateReplyPending_ = true;
    } else if (outcome.kind == Outcome::Reply) {
        lateReplyPending_ = false;
    }
    return outcome;
}

void ModbusMaster::startOnForgottenLine() {
    if (!forgetLine_.exchange(false))
        return;
    habits_ = LineHabits();
    unansweredBudget_.reset();
    lateReplyPending_ = false;
}

// A slave that answered late is still sending, or is about to, while a new request goes out; it misses that
// request (half duplex) and its reply would pass every check of a request for the same slave and function.
// Another attempt of the same request may take such a reply: it answers the same question. A reply that
// shows during this wait tells how late the line's replies come, and that the slave is free again.
void ModbusMaster::settleAfterUnansweredAttempt(LinkTransport& line) {
    if (!unansweredBudget_)
        return;
    const Clock::time_point droppedBefore = line.lastDropped();
    line.dropUntilQuiet(habits_.quietAfterUnanswered(*unansweredBudget_),
                        LineHabits::limitAfterUnanswered(*unansweredBudget_), cutShort_);
    if (line.lastDropped() != droppedBefore) {
        habits_.noteLateness(std::chrono::duration_cast<std::chrono::milliseconds>(line.lastDropped() - unansweredAt_));
        lateReplyPending_ = false;
    }
    unansweredBudget_.reset();
}

ModbusMaster::Outcome ModbusMaster::attempt(LinkTransport& line, const ModbusFrame::Request& request,
                                            std::uint32_t budgetMs) {
    received_ = 0;
    noiseDropped_ = false;
    line.discardQueues();
    Times times;
    times.written = Clock::now();
    Outcome outcome;
    if (line.write(request.bytes.data(), request.bytes.size()) != request.bytes.size()) {
        outcome.kind = Outcome::NotWritten;
    } else if (budgetMs == 0) {
        outcome.kind = Outcome::NoReply;
    } else {
        times.character = std::chrono::nanoseconds(line.wireTime(1000)) / 1000;
        times.requestLeft = times.written + line.wireTime(request.bytes.size());
        times.firstByteDue = times.requestLeft + times.character;
        times.deadline = line.replyDeadline(request.bytes.size(), budgetMs);
        outcome.kind = collect(line, request, times, outcome.exceptionCode);
    }
    if (outcome.kind == Outcome::NoReply) {
        unansweredBudget_ = budgetMs;
        unansweredAt_ = times.written;
    }
    outcome.reply = std::span(reply_).first(received_);
    return outcome;
}

// Waits for the reply until the budget's milliseconds have passed since the request left the line. A step
// that ends early because bytes came costs only the time it took, so a reply that trickles in at 9600 bit/s
// gets the whole budget. A cut-short ends the wait after the step in progress.
ModbusMaster::Outcome::Kind ModbusMaster::collect(LinkTransport& line, const ModbusFrame::Request& request,
                                                  const Times& times, std::uint8_t& exceptionCode) {
    // A reply begins no sooner than the request has left the line, so it is whole no sooner than its length
    // in character times after that, nor sooner than the bytes it still lacks take after those in (less one,
    // whose arrival the wait step then meets at once); an echo is whole when the request has left.
    std::size_t length = ModbusFrame::judge(request, {}).length;
    Clock::time_point wholeNoSooner = times.requestLeft + line.wireTime(length);
    const auto lacking = [&](Clock::time_point earliest, std::size_t whole) {
        const std::size_t missing = whole - std::min(whole, received_);
        return std::max(earliest, Clock::now() + line.wireTime(missing - std::min<std::size_t>(missing, 1)));
    };
    bool echoSkipped = false;
    Clock::time_point firstSeen{}; // of the bytes received_ counts
    do {
        pause(line, times, wholeNoSooner);
        line.waitStep(times.deadline);
        if (cutShort_.load())
            return Outcome::CutShort;
        const int waiting = waitingBytes(line);
        if (waiting < 0)
            return Outcome::LineFault;
        if (waiting == 0)
            continue;
        const bool firstBytes = received_ == 0;
        if (takeInput(line, waiting))
            return Outcome::Overflow;
        if (firstBytes)
            firstSeen = Clock::now();
        const std::size_t echoed = echoSkipped ? request.bytes.size() : 0;
        habits_.noteArrival(echoed + received_, Clock::now() - times.written, times.character);

        const Head head = takeEcho(request, echoSkipped);
        if (head == Head::echoSkipped)
            firstSeen = Clock::now(); // what came with the echo counts from now
        echoSkipped = echoSkipped || head == Head::echoSkipped;
        if (head == Head::partialEcho) {
            wholeNoSooner = lacking(times.requestLeft, request.bytes.size());
            continue;
        }
        if (received_ == 0) {
            wholeNoSooner = times.requestLeft + line.wireTime(length);
            continue;
        }
        if (cameTooSoon(times, firstSeen)) {
            dropForeignBytes(line, times);
            continue;
        }
        const ModbusFrame::Verdict verdict = ModbusFrame::judge(request, std::span(reply_).first(received_));
        if (verdict.kind != ModbusFrame::Verdict::Incomplete) {
            if (verdict.kind == ModbusFrame::Verdict::Whole)
                habits_.noteWholeReply(request.bytes.size() + verdict.length, Clock::now() - times.written,
                                       times.character);
            exceptionCode = verdict.exceptionCode;
            return kindOf(verdict.kind);
        }
        if (verdict.length > rules_.replyRoom && rules_.beyondRoom == Rules::Beyond::refusedAtHeader)
            return Outcome::TooLong;
        length = verdict.length;
        wholeNoSooner = lacking(times.requestLeft + line.wireTime(length), length);
    } while (Clock::now() < times.deadline);
    return Outcome::NoReply;
}

void ModbusMaster::pause(LinkTransport& line, const Times& times, Clock::time_point wholeNoSooner) const {
    if (!rules_.sleepsThroughWireTime || !habits_.sleepsThroughWireTime())
        return;
    // Until the first byte the sleep ends on input: an echo, a late reply, or a line faster than its speed
    // shows itself at once, and a reply's first bytes tell when the rest can be in.
    if (received_ == 0)
        line.waitForInputUntil(std::min(wholeNoSooner, times.deadline));
    else
        std::this_thread::sleep_until(std::min(wholeNoSooner, times.deadline));
}

// A copy of a write is its right reply too, so on a line not known to echo the first copy is the reply; a
// second copy close behind it shows the line's echo.
ModbusMaster::Head ModbusMaster::takeEcho(const ModbusFrame::Request& request, bool echoSkipped) {
    if (echoSkipped)
        return Head::none;
    const std::size_t size = request.bytes.size();
    const auto isCopy = [&](std::size_t from) {
        const std::size_t n = std::min(received_ - std::min(received_, from), size);
        return n > 0 && std::equal(reply_.begin() + from, reply_.begin() + from + n, request.bytes.begin());
    };
    const bool write = request.function() == ModbusFrame::kWriteSingle;
    if (write && !habits_.echoes()) {
        if (received_ >= 2 * size && isCopy(0) && isCopy(size))
            habits_.noteEcho();
        return Head::none;
    }
    if (!isCopy(0))
        return Head::none;
    if (received_ < size)
        return Head::partialEcho;
    habits_.noteEcho();
    std::copy(reply_.begin() + size, reply_.begin() + received_, reply_.begin());
    received_ -= size;
    return Head::echoSkipped;
}

bool ModbusMaster::cameTooSoon(const Times& times, Clock::time_point firstSeen) const {
    return habits_.pacedAtItsSpeed() && firstSeen < times.firstByteDue;
}

// Bytes that came while the request was still on the line: what follows them up to a quiet line of 3.5
// characters is dropped with them, and the wait goes on for the reply.
void ModbusMaster::dropForeignBytes(LinkTransport& line, const Times& times) {
    noiseDropped_ = true;
    if (lateReplyPending_)
        habits_.noteLateness(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - unansweredAt_));
    const auto quiet = std::chrono::ceil<std::chrono::milliseconds>(times.character * 7 / 2);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(times.deadline - Clock::now());
    line.dropUntilQuiet(quiet, std::max(left, std::chrono::milliseconds(0)), cutShort_);
    received_ = 0;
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
