#pragma once

#include "ModbusFrame.h"
#include "PanelPort.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

// The Modbus master of the panel link: one request at a time on the panel port, a given number of
// attempts, each waiting for the reply in wait steps until its budget is spent. Calls return 1, or 0 with
// the result code written into the in/out parameter.
class PanelMaster {
public:
    // Called at the end of every attempt: request, reply bytes collected, 1 or the attempt's result code.
    using TraceHook = void (*)(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t* reply,
                               std::int32_t replyLength, std::int32_t code);

    explicit PanelMaster(PanelPort& port) : port_(port) { port_.watch(cutShort_); }
    // May be called while another thread runs a transaction: each attempt traces to the hook it finds.
    void setTraceHook(TraceHook hook) { trace_.store(hook); }

    // Ends a transaction in progress at its next wait step (or a network connection attempt within its next
    // step) and fails every later one before it sends anything (code 0), until resume(). May be called while another thread runs a transaction.
    void cutShort() { cutShort_.store(true); }
    void resume() { cutShort_.store(false); }

    // A null in/out parameter (or value array) fails before anything is sent.
    std::int32_t readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries);
    // One attempt of readOne for a search of the line: an attempt that timed out without a single byte leaves
    // no wait for a quiet line to the next call (its own wait was that silence, and the next call asks
    // another address); one during which any byte came leaves the usual wait. A gateway's exception 10 or 11
    // (no path, no answer) is no reply: no device is at that address.
    std::int32_t probeOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value);
    std::int32_t readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count, std::int32_t* values,
                          std::int32_t capacity, std::int32_t tries);
    std::int32_t write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries);

private:
    static constexpr std::int32_t kSucceeded = 1;
    // After an attempt timed out, the next call waits until the line has been quiet for two budgets (a reply
    // up to that late is dropped), but never longer than eight budgets on a line that keeps talking.
    static constexpr int kSettleQuietBudgets = 2;
    static constexpr int kSettleLimitBudgets = 8;

    enum class Kind { ReadOne, ReadMany, Write };
    struct Call {
        Kind kind;
        std::uint32_t address;
        ModbusFrame::Request request;
        std::int32_t* values = nullptr; // several registers: the caller's array
        std::int32_t capacity = 0;
        std::size_t asked = 1;          // registers a read asks for
        std::int32_t delivered = 0;     // several registers: how many came
        std::uint16_t value = 0;        // one register: its value
    };

    PanelPort& port_;
    std::atomic<TraceHook> trace_{nullptr};
    std::atomic<bool> cutShort_{false};
    ModbusFrame::Reply reply_{};
    std::size_t received_ = 0;
    // The budget of the last attempt that timed out: its reply may still be on the way.
    std::optional<std::uint32_t> unansweredBudget_;

    // 1 or the result code of the call.
    std::int32_t run(Call& call, std::uint32_t budget, std::int32_t tries);
    void settleAfterUnansweredAttempt();
    std::int32_t attempt(Call& call, std::uint32_t budget);
    std::int32_t collect(Call& call, std::uint32_t budget);
    std::int32_t deliver(Call& call) const;
    bool gatewayFoundNoDevice() const;
    std::int32_t lineFault(const Call& call);
};
