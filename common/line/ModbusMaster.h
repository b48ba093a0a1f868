#pragma once

#include "LineHabits.h"
#include "LinkTransport.h"
#include "ModbusFrame.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// A Modbus master over a LinkTransport: one request at a time, a number of attempts, each waiting for its
// reply until its budget (in milliseconds, counted from when the request has left the line) is spent.
// What a transaction ends with is told in neutral terms; each link library turns it into its own result
// codes. Not thread-safe: one caller at a time; only cutShort() may come from another thread.
class ModbusMaster {
public:
    // What the two link libraries do differently with a reply and with the line.
    struct Rules {
        // Bytes the reply buffer holds (at most kLongestReply).
        std::size_t replyRoom = kLongestReply;
        // A reply longer than the room: refused as soon as its header says so (TooLong), or collected until
        // the room is full (Overflow, whatever the room then holds).
        enum class Beyond { refusedAtHeader, overflowWhenFull } beyondRoom = Beyond::refusedAtHeader;
        // A line error, or a query of the line that fails, ends the call (LineFault); otherwise it counts as
        // a step without input.
        bool lineErrorsEndTheCall = true;
        // While the reply cannot yet be whole (the request still on the line, then the bytes the reply still
        // lacks at the line's speed) the wait sleeps through instead of waking for every byte: the outcome
        // and the budget stay the same, the wake-ups drop from one a byte to a few a reply. Only while the
        // line has not shown bytes coming faster than its set speed: on such a line the wait goes by arrival.
        bool sleepsThroughWireTime = true;
    };
    static constexpr std::size_t kLongestReply = 256;

    // When an unanswered request makes the next call first wait for a quiet line: always, or only when bytes
    // came during its wait (a search of the line: a wait without a single byte was itself that silence).
    enum class Settle { always, afterNoise };

    struct Outcome {
        enum Kind {
            Reply,         // a whole reply with a sound CRC, of the request's slave and function; a write echoed
            NoReply,       // no whole reply within the budget, on every attempt
            WrongAddress,  // the reply names another slave
            WrongFunction, // the reply carries another function, and is no exception reply
            BadCrc,
            Exception,     // an exception reply, code in exceptionCode
            EchoMismatch,  // a write's echo names another register or value
            LineFault,     // a line error, or the line could not be queried
            NotWritten,    // the request did not leave whole
            TooLong,       // the reply's header announces more than the reply room
            Overflow,      // the reply room filled without a whole reply
            CutShort,      // cutShort() ended or refused the call
            NotOpen,
        };
        Kind kind = NoReply;
        std::uint8_t exceptionCode = 0;
        std::int32_t attempts = 0; // requests sent, or tried to send
        // The bytes the last attempt collected, valid until the next call.
        std::span<const std::uint8_t> reply;

        // An exception reply that a gateway sent for a slave that is not there.
        bool gatewayFoundNoDevice() const {
            return kind == Exception && ModbusFrame::gatewayFoundNoDevice(exceptionCode);
        }
    };
    // Called at the end of every attempt with what it ended with.
    using AttemptHook = std::function<void(const Outcome&)>;

    explicit ModbusMaster(Rules rules) : rules_(rules) {}

    // Ends a call in progress at its next wait step and refuses every later one before it sends anything
    // (CutShort), until resume(). Any thread.
    void cutShort() { cutShort_.store(true); }
    void resume() { cutShort_.store(false); }
    // The flag behind cutShort(), for a link that must end its own waits with it (a network connection).
    const std::atomic<bool>& cutShortFlag() const { return cutShort_; }
    // The next call starts without waiting for a quiet line.
    void forgetUnanswered() { unansweredBudget_.reset(); }
    // The next call starts on a line of which nothing is known (its port was opened again). Any thread.
    void forgetLine() { forgetLine_.store(true); }
    // What the calls so far have learned of the line.
    const LineHabits& lineHabits() const { return habits_; }

    // Sends `request` on `line` and waits for its reply; attempts below 1 still make one. Only an
    // unanswered attempt (NoReply) is followed by another. A copy of the request at the head of what comes
    // back is the line's echo and is skipped: always for a read (no slave answers a read with its request),
    // for a write only once the line is known to echo (a write's echo is byte for byte its right reply), and
    // then a write whose only copy is its echo is unanswered. The line is known to echo once it has brought
    // back a read request, or a write twice.
    //
    // A reply that comes to the first read after an unanswered request whose reply never showed may be that
    // late reply, which passes every check when both asked the same slave the same kind of question: it is
    // set aside and the read sent once more (an extra attempt), and the reply to that is the answer.
    Outcome transact(LinkTransport& line, const ModbusFrame::Request& request, std::uint32_t budgetMs,
                     std::int32_t attempts, Settle settle = Settle::always, const AttemptHook& hook = {});

private:
    using Clock = LinkTransport::Clock;
    // After a request went unanswered, the next call waits until the line has been quiet for two budgets, or
    // for the longest lateness seen on the line (a reply up to that late is dropped), but never longer than
    // eight budgets on a line that keeps talking (LineHabits).

    // The times of one attempt: when its request began to be written, when it has left the line, when the
    // first byte of a reply can be whole (one character later: a slave that keeps less than the 3.5
    // characters of silence the protocol asks is still heard).
    struct Times {
        Clock::time_point written, requestLeft, firstByteDue, deadline;
        Clock::duration character;
    };
    enum class Head { none, partialEcho, echoSkipped };

    Rules rules_;
    std::atomic<bool> cutShort_{false};
    std::atomic<bool> forgetLine_{false};
    std::array<std::uint8_t, kLongestReply> reply_{};
    std::size_t received_ = 0;
    bool noiseDropped_ = false; // the attempt in progress dropped bytes that came too soon
    LineHabits habits_;
    // The budget of the last attempt that went unanswered: its reply may still be on the way.
    std::optional<std::uint32_t> unansweredBudget_;
    Clock::time_point unansweredAt_{};
    // An earlier call ended unanswered and no late reply has shown since.
    bool lateReplyPending_ = false;

    void startOnForgottenLine();
    void settleAfterUnansweredAttempt(LinkTransport& line);
    Outcome attempt(LinkTransport& line, const ModbusFrame::Request& request, std::uint32_t budgetMs);
    Outcome::Kind collect(LinkTransport& line, const ModbusFrame::Request& request, const Times& times,
                          std::uint8_t& exceptionCode);
    // Sleeps while the reply cannot be whole yet (only under sleepsThroughWireTime on a line not seen to be
    // fast).
    void pause(LinkTransport& line, const Times& times, Clock::time_point wholeNoSooner) const;
    // Looks for the line's copy of `request` at the head of the bytes received; a whole one is taken out.
    Head takeEcho(const ModbusFrame::Request& request, bool echoSkipped);
    // Bytes before a reply can have begun, on a line paced at its speed: a late reply still coming, or noise.
    // Judged by when the first of them was seen.
    bool cameTooSoon(const Times& times, Clock::time_point firstSeen) const;
    void dropForeignBytes(LinkTransport& line, const Times& times);
    // Bytes waiting on the line after this step's query: -1 for a fault that ends the call.
    int waitingBytes(LinkTransport& line) const;
    // Takes in what is waiting; true when the reply room is full.
    bool takeInput(LinkTransport& line, int waiting);
    bool lineStayedSilent(LinkTransport& line) const {
        return received_ == 0 && !noiseDropped_ && line.bytesWaiting() <= 0;
    }
};
