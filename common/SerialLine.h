#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Line settings of an RS-485 link. The line always carries 8 data bits.
struct LineSettings {
    enum class Parity { None, Even, Odd };
    std::uint32_t baud = 9600;
    Parity parity = Parity::None;
    int stopBits = 1; // 1 or 2
};

// One serial device, opened exclusively in raw mode. Every operation reports failure through its
// result and never throws; errno-style codes come back where the caller must show them.
class SerialLine {
public:
    SerialLine() = default;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;
    ~SerialLine() { close(); }

    // "ttyUSB0" means /dev/ttyUSB0; a name starting with '/' is a path already (simulator links).
    static std::string devicePath(std::u16string_view portName);
    // UTF-16 units that devicePath() puts before the name: those of "/dev/" for a bare name, none for a path.
    // Only the name's first unit decides.
    static std::size_t devicePathPrefixUnits(std::u16string_view portName);
    static std::string toUtf8(std::u16string_view text);

    // Opens read/write, not the controlling terminal, exclusive (TIOCEXCL + flock). Returns 0 or errno.
    int open(const std::string& path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Raw 8-bit mode with the given speed, parity and stop bits, no flow control. Returns 0 or errno.
    int configure(const LineSettings& settings);
    // The termios control bits (size, parity, stop bits, receiver on, modem lines ignored) for `settings`.
    static std::uint32_t controlFlags(const LineSettings& settings);
    // Asks the driver not to hold back received bytes; a driver that refuses is no failure.
    void requestLowLatency();

    // Bytes in the input queue, or -1 when the query fails.
    int bytesWaiting() const;
    // Reads at most `max` bytes that are already waiting; returns the count, 0 when none, -1 on failure.
    long readAvailable(std::uint8_t* buffer, std::size_t max);
    // Writes all bytes; returns the count written (less on failure).
    std::size_t write(const std::uint8_t* data, std::size_t length);
    bool discardQueues();
    bool drainOutput();
    // True when the driver counted a framing, overrun, parity or break error since the last query.
    // Drivers that cannot report the counters count as error-free.
    bool lineErrorSinceLastCheck();
    // One wait step: sleeps up to 1 ms, ending early when input arrives.
    void waitStep() const;

private:
    int fd_ = -1;
    struct Counters {
        int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    } counters_;
    bool readCounters(Counters& out) const;
};
