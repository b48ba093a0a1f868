#pragma once

#include "LineSettings.h"
#include "LinkTransport.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// One serial device, opened exclusively in raw mode. Every operation reports failure through its
// result and never throws; errno-style codes come back where the caller must show them.
class SerialLine final : public LinkTransport {
public:
    SerialLine() = default;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;
    ~SerialLine() override { close(); }

    // "ttyUSB0" means /dev/ttyUSB0; a name starting with '/' is a path already (simulator links). Nothing
    // for a name no serial port can have: a bare name with a '/' or "..", or an unpaired UTF-16 surrogate.
    static std::optional<std::string> devicePath(std::u16string_view portName);
    // UTF-16 units that devicePath() puts before the name: those of "/dev/" for a bare name, none for a path.
    // Only the name's first unit decides.
    static std::size_t devicePathPrefixUnits(std::u16string_view portName);
    // For showing: an unpaired surrogate becomes U+FFFD.
    static std::string toUtf8(std::u16string_view text);

    // Opens `path` only if it names a serial line or a pseudo-terminal's device side (anything else gives
    // ENOTTY without being opened): read/write, not the controlling terminal, non-blocking, exclusive
    // (TIOCEXCL + flock), DTR and RTS off. Returns 0 or errno.
    int open(const std::string& path);
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Whether the driver reports the line state (tcgetattr). Returns 0 or errno.
    int readLineState() const;
    // Raw 8-bit mode with the given speed, parity and stop bits, no flow control. Returns 0 or errno.
    int configure(const LineSettings& settings);
    // The termios control bits (size, parity, stop bits, receiver on, modem lines ignored) for `settings`.
    static std::uint32_t controlFlags(const LineSettings& settings);
    // Asks the driver not to hold back received bytes; a driver that refuses is no failure.
    void requestLowLatency();
    // Turns on the kernel's RS-485 mode, for on-board UARTs whose transceiver follows RTS: the driver raises
    // RTS while it sends and drops it afterwards. Returns 0 or errno; ENOTTY or EINVAL: the driver has no
    // such mode (pseudo-terminals, most USB adapters, which switch their transceiver themselves).
    int enableRs485();

    // Bytes in the input queue, or -1 when the query fails.
    int bytesWaiting() override;
    // Reads at most `max` bytes that are already waiting; returns the count, 0 when none, -1 on failure.
    long readAvailable(std::uint8_t* buffer, std::size_t max) override;
    // Writes all bytes; returns the count written (less on failure).
    std::size_t write(const std::uint8_t* data, std::size_t length) override;
    bool discardQueues() override;
    // Waits until the output has left. Returns 0 or errno.
    int drainOutput();
    // True when the driver counted a framing, overrun, parity or break error since the last query.
    // Drivers that cannot report the counters count as error-free.
    bool lineErrorSinceLastCheck() override;

    // Time `bytes` characters take on the wire at the configured settings.
    std::chrono::microseconds wireTime(std::size_t bytes) const override;
    // End of the wait for a reply to a request of `requestBytes` just written: `budgetMs` milliseconds on
    // the monotonic clock, counted from when the request has left the line.
    Clock::time_point replyDeadline(std::size_t requestBytes, std::uint32_t budgetMs) const override;
    // One wait step: sleeps up to 1 ms, never past `deadline`, ending early when input arrives.
    void waitStep(Clock::time_point deadline) const override;
    void waitStep() const;
    // One sleep until input arrives or `deadline` has come; true when input arrived.
    bool waitForInputUntil(Clock::time_point deadline) override;

private:
    int fd_ = -1;
    LineSettings settings_;
    struct Counters {
        int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    } counters_;
    bool readCounters(Counters& out) const;
    void holdModemLinesOff();
};
