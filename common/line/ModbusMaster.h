#pragma once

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
        // and the budget stay the same, the wake-ups drop from one a byte to a few a reply.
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

    // Sends `request` on `line` and waits for its reply; attempts below 1 still make one. Only an
    // unanswered attempt (NoReply) is followed by another.
    Outcome transact(LinkTransport& line, const ModbusFrame::Request& request, std::uint32_t budgetMs,
                     std::int32_t attempts, Settle settle = Settle::always, const AttemptHook& hook = {});

private:
    // After a request went unanswered, the next call waits until the line has been quiet for two budgets (a
    // reply up to that late is dropped), but never longer than eight budgets on a line that keeps talking.
    static constexpr int kSettleQuietBudgets = 2;
    static constexpr int kSettleLimitBudgets = 8;

    Rules rules_;
    std::atomic<bool> cutShort_{false};
    std::array<std::uint8_t, kLongestReply> reply_{};
    std::size_t received_ = 0;
    // The budget of the last attempt that went unanswered: its reply may still be on the way.
    std::optional<std::uint32_t> unansweredBudget_;

    void settleAfterUnansweredAttempt(LinkTransport& line);
    Outcome attempt(LinkTransport& line, const ModbusFrame::Request& request, std::uint32_t budgetMs);
    Outcome::Kind collect(LinkTransport& line, const ModbusFrame::Request& request, std::uint32_t budgetMs,
                          std::uint8_t& exceptionCode);
    // Bytes waiting on the line after this step's query: -1 for a fault that ends the call.
    int waitingBytes(LinkTransport& line) const;
    // Takes in what is waiting; true when the reply room is full.
    bool takeInput(LinkTransport& line, int waiting);
    bool lineStayedSilent(LinkTransport& line) const { return received_ == 0 && line.bytesWaiting() <= 0; }
};
