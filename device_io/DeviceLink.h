#pragma once

#include "ModbusMaster.h"
#include "PortLine.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The device I/O library's one port (a serial line, or a network gateway "rtu+tcp://HOST:PORT" or
// "tcp://HOST:PORT" whose line settings are the gateway's own) and the line layer's Modbus master on it with
// the library's rules: single-register reads (function 03) and writes (function 06), one attempt each.
// Results are the library's result codes. Not thread-safe: one caller, one transaction at a time; only
// abort() may come from another thread.
class DeviceLink {
public:
    static constexpr std::uint32_t kDefaultTimeout = 50;
    static constexpr std::size_t kReplyCapacity = 128;

    DeviceLink() { line_.watch(master_.cutShortFlag()); }

    // Closes any open port, then opens and sets up `portName` (zero-terminated; null fails): 0, -1 or -2.
    std::int32_t open(const char16_t* portName, std::uint32_t speedCode, std::uint32_t parityCode,
                      std::uint32_t stopBitsCode);
    void close() { line_.close(); }
    // Any thread: the transaction in progress (or a network connection attempt) and every later one end with
    // -106 until the next open().
    void abort() { master_.cutShort(); }
    // Whether each open turns on the kernel's RS-485 mode; a driver without it does not fail the open.
    void setRs485Mode(bool on) { rs485_ = on; }
    // 0, or the errno of the driver that refused the RS-485 mode at the last open.
    int rs485Refusal() const { return rs485Refusal_; }
    // Milliseconds writes and reads wait for their reply, from the next transaction on.
    void setTimeouts(std::uint32_t writeTimeout, std::uint32_t readTimeout);

    using Settle = ModbusMaster::Settle;

    // Reads one holding register: the reply's data byte count with that many bytes in `data`, or a
    // negative result code (more data bytes than `data` holds: -3).
    std::int32_t readRegister(std::uint32_t address, std::uint32_t reg, std::span<std::uint8_t> data,
                              Settle settle = Settle::always);
    // Writes registers from `reg` on with function 06, which carries exactly one: 0 or a negative code.
    std::int32_t writeRegisters(std::uint32_t address, std::uint32_t reg, std::span<const std::uint16_t> values);

    // Exception code of the most recent transaction if it ended in an exception reply, else 0.
    std::uint32_t deviceError() const { return deviceError_; }

    // The library's rules for the line layer's master: a 128-byte reply buffer that a longer reply fills
    // (-108), line errors not watched (the port's abort-on-error is off), and every wait step looks for the
    // reply (a device on a pseudo-terminal, as the simulator, answers sooner than any line could carry it).
    static constexpr ModbusMaster::Rules kRules{.replyRoom = kReplyCapacity,
                                                .beyondRoom = ModbusMaster::Rules::Beyond::overflowWhenFull,
                                                .lineErrorsEndTheCall = false,
                                                .sleepsThroughWireTime = false};
    // The result code for what a transaction ended with; a read's reply: its data byte count when it fits
    // `dataCapacity`.
    static std::int32_t resultOf(const ModbusMaster::Outcome& outcome, std::uint8_t function,
                                 std::size_t dataCapacity);

private:
    PortLine line_;
    std::uint32_t writeTimeout_ = kDefaultTimeout;
    std::uint32_t readTimeout_ = kDefaultTimeout;
    ModbusMaster master_{kRules};
    std::uint32_t deviceError_ = 0;
    bool rs485_ = false;
    int rs485Refusal_ = 0;

    std::int32_t openSerial(const char16_t* portName, const LineSettings& settings);
    std::int32_t openGateway(const PortName& portName);
    bool refused() const { return !line_.isOpen() || master_.cutShortFlag().load(); }
    ModbusMaster::Outcome transact(const ModbusFrame::Request& request, std::uint32_t timeout,
                                   Settle settle = Settle::always);
};
