#pragma once

#include "GatewayLink.h"
#include "RegisterRequest.h"
#include "SerialLine.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The device I/O library's one port (a serial line, or a network gateway "rtu+tcp://HOST:PORT" or
// "tcp://HOST:PORT" whose line settings are the gateway's own) and its Modbus master: single-register reads
// (function 03) and writes (function 06), each polling for its reply between wait steps until its time-out
// is spent.
// Results are the library's result codes. Not thread-safe: one caller, one transaction at a time; only
// abort() may come from another thread.
class DeviceLink {
public:
    static constexpr std::uint32_t kDefaultTimeout = 50;
    static constexpr std::size_t kReplyCapacity = 128;

    DeviceLink() { gateway_.watch(aborted_); }

    // Closes any open port, then opens and sets up `portName` (zero-terminated; null fails): 0, -1 or -2.
    std::int32_t open(const char16_t* portName, std::uint32_t speedCode, std::uint32_t parityCode,
                      std::uint32_t stopBitsCode);
    void close() { line_->close(); }
    // Any thread: the transaction in progress (or a network connection attempt) and every later one end with
    // -106 until the next open().
    void abort() { aborted_ = true; }
    // Whether each open turns on the kernel's RS-485 mode; a driver without it does not fail the open.
    void setRs485Mode(bool on) { rs485_ = on; }
    // 0, or the errno of the driver that refused the RS-485 mode at the last open.
    int rs485Refusal() const { return rs485Refusal_; }
    // Milliseconds writes and reads wait for their reply, from the next transaction on.
    void setTimeouts(std::uint32_t writeTimeout, std::uint32_t readTimeout);

    // When a read that timed out makes the next transaction wait for a quiet line first: always, or only
    // when bytes came during the wait (a search of the line: a wait without a single byte was silence).
    enum class Settle { always, afterNoise };

    // Reads one holding register: the reply's data byte count with that many bytes in `data`, or a
    // negative result code (more data bytes than `data` holds: -3).
    std::int32_t readRegister(std::uint32_t address, std::uint32_t reg, std::span<std::uint8_t> data,
                              Settle settle = Settle::always);
    // Writes registers from `reg` on with function 06, which carries exactly one: 0 or a negative code.
    std::int32_t writeRegisters(std::uint32_t address, std::uint32_t reg, std::span<const std::uint16_t> values);

    // Exception code of the most recent transaction if it ended in an exception reply, else 0.
    std::uint32_t deviceError() const { return deviceError_; }

private:
    SerialLine serial_;
    GatewayLink gateway_;
    LinkTransport* line_ = &serial_;
    std::uint32_t writeTimeout_ = kDefaultTimeout;
    std::uint32_t readTimeout_ = kDefaultTimeout;
    std::array<std::uint8_t, kReplyCapacity> reply_{};
    std::size_t replyCount_ = 0;
    std::uint32_t deviceError_ = 0;
    std::atomic<bool> aborted_ = false;
    bool rs485_ = false;
    int rs485Refusal_ = 0;
    // The time-out of the last transaction that timed out: its reply may still be on the way.
    std::optional<std::uint32_t> unansweredTimeout_;
    // After a time-out, the next transaction waits until the line has been quiet for two time-outs (a reply
    // up to that late is dropped), but never longer than eight on a line that keeps talking.
    static constexpr int kSettleQuietBudgets = 2;
    static constexpr int kSettleLimitBudgets = 8;

    std::int32_t openSerial(const char16_t* portName, const LineSettings& settings);
    std::int32_t openGateway(const char16_t* portName);
    std::int32_t transact(const RegisterRequest& request, std::uint32_t timeout, std::size_t dataCapacity,
                          Settle settle = Settle::always);
    std::int32_t exchange(const RegisterRequest& request, std::uint32_t timeout, std::size_t dataCapacity);
    void settleAfterUnansweredTransaction();
    std::optional<RegisterRequest::Verdict> poll(const RegisterRequest& request, std::size_t dataCapacity);
};
