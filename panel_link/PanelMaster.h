#pragma once

#include "ModbusMaster.h"
#include "PanelPort.h"
#include "VKP417DLL.h"

#include <atomic>
#include <cstdint>

// The Modbus master of the panel link: the line layer's master on the panel port, with the panel's attempts
// and result codes. Calls return 1, or 0 with the result code written into the in/out parameter.
class PanelMaster {
public:
    // Called at the end of every attempt: request, reply bytes collected, 1 or the attempt's result code.
    using TraceHook = void (*)(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t* reply,
                               std::int32_t replyLength, std::int32_t code);

    explicit PanelMaster(PanelPort& port) : port_(port) { port_.watch(master_.cutShortFlag()); }
    // May be called while another thread runs a transaction: each attempt traces to the hook it finds.
    void setTraceHook(TraceHook hook) { trace_.store(hook); }

    // Ends a transaction in progress at its next wait step (or a network connection attempt within its next
    // step) and fails every later one before it sends anything (code 0), until resume(). May be called while
    // another thread runs a transaction.
    void cutShort() { master_.cutShort(); }
    // Also called when the port is opened or closed: the next transaction learns its line anew.
    void resume() {
        master_.resume();
        master_.forgetLine();
    }

    // A null in/out parameter (or value array) fails before anything is sent.
    std::int32_t readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries);
    // One attempt of readOne for a search of the line: an attempt that timed out without a single byte leaves
    // no wait for a quiet line to the next call (its own wait was that silence, and the next call asks
    // another address); one during which any byte came leaves the usual wait. A gateway's answer that no
    // device is at that address is no reply.
    std::int32_t probeOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value);
    std::int32_t readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count, std::int32_t* values,
                          std::int32_t capacity, std::int32_t tries);
    std::int32_t write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries);

    // The panel's rules for the line layer's master: a 256-byte reply buffer, a longer reply refused at its
    // header, line errors end the call.
    static constexpr ModbusMaster::Rules kRules{.replyRoom = ModbusMaster::kLongestReply,
                                                .beyondRoom = ModbusMaster::Rules::Beyond::refusedAtHeader,
                                                .lineErrorsEndTheCall = true,
                                                .sleepsThroughWireTime = true};

private:
    static constexpr std::int32_t kSucceeded = 1;

    enum class Kind { ReadOne, ReadMany, Write };
    struct Call {
        Kind kind;
        ModbusFrame::Request request;
        std::int32_t capacity = 0;  // several registers: room of the caller's array
    };

    PanelPort& port_;
    ModbusMaster master_{kRules};
    std::atomic<TraceHook> trace_{nullptr};

    ModbusMaster::Outcome run(const Call& call, std::int32_t tries,
                              ModbusMaster::Settle settle = ModbusMaster::Settle::always);
    void trace(const Call& call, const ModbusMaster::Outcome& outcome) const;
    // 1 or the panel's result code for what the transaction ended with.
    static std::int32_t codeOf(const Call& call, const ModbusMaster::Outcome& outcome);
    static std::int32_t codeOfReply(const Call& call, std::span<const std::uint8_t> reply);
};
