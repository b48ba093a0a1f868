/*
 * Turns port names into device paths and owns the tty's descriptor from open() to close(). open()
 * checks the node, locks it, stores fd_ and then takes the error counters' baseline, against which
 * lineErrorSinceLastCheck() compares. Reads and writes run on a non-blocking descriptor, and waits
 * sleep in the kernel until input, room or a time limit comes. Timing rests on settings_, which
 * configure() replaces once the kernel has accepted them, so configure() belongs between open()
 * and the first timed exchange.
 */
#include "SerialLine.h"

#include "TtyDriverTable.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view kDeviceFolder = "/dev/";
constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The code point starting at text[i], and how many units it takes; an unpaired surrogate comes back as it is.
std::pair<char32_t, std::size_t> codePointAt(std::u16string_view text, std::size_t i) {
    const char32_t unit = text[i];
    // The size check keeps a high surrogate at the very end from reading past the text. Example:
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, two units.
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
        return {0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00), 2};
    return {unit, 1};
}

bool hasUnpairedSurrogate(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, units] = codePointAt(text, i);
        if (isHighSurrogate(c) || isLowSurrogate(c))
            return true;
        i += units;
    }
    return false;
}

// The lead byte tells the length and each following byte carries six bits: U+00E9 becomes 0xC0 | 3
// = C3, then 0x80 | 0x29 = A9. Surrogates are not filtered here, so toUtf8() replaces unpaired
// ones first.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A bare name stands for one entry of /dev: it may not climb out of it or reach into a subfolder.
bool isPlainEntryName(std::u16string_view name) {
    return name.find(u'/') == std::u16string_view::npos && name.find(u"..") == std::u16string_view::npos;
}

bool isSerialDevice(const struct stat& status) {
    if (!S_ISCHR(status.st_mode))
        return false;
    // st_rdev is the number of the device the node stands for; st_dev would be that of the
    // filesystem holding the node.
    const TtyDriverTable::Kind kind = TtyDriverTable::kindOf(status.st_rdev);
    return kind == TtyDriverTable::Kind::SerialLine || kind == TtyDriverTable::Kind::PseudoTerminal;
}

} // namespace

std::string SerialLine::toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, units] = codePointAt(text, i);
        appendUtf8(out, isHighSurrogate(c) || isLowSurrogate(c) ? kReplacement : c);
        i += units;
    }
    return out;
}

std::size_t SerialLine::devicePathPrefixUnits(std::u16string_view portName) {
    return !portName.empty() && portName.front() == u'/' ? 0 : kDeviceFolder.size();
}

std::optional<std::string> SerialLine::devicePath(std::u16string_view portName) {
    const bool bare = devicePathPrefixUnits(portName) != 0;
    // Must come before toUtf8(), which would turn a broken surrogate into U+FFFD and so yield the
    // path of a different name.
    if (hasUnpairedSurrogate(portName) || (bare && !isPlainEntryName(portName)))
        return std::nullopt;
    const std::string name = toUtf8(portName);
    return bare ? std::string(kDeviceFolder) + name : name;
}

int SerialLine::open(const std::string& path) {
    close();
    // Opening a device can have effects of its own, so nothing but a serial line is ever opened.
    struct stat named {};
    // stat() follows symbolic links, so a simulator or by-id link is judged by the device it leads
    // to.
    if (::stat(path.c_str(), &named) != 0)
        return errno;
    if (!isSerialDevice(named))
        return ENOTTY;
    // O_NONBLOCK keeps the open from waiting for a carrier signal and makes later reads and writes
    // return at once.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISCHR(opened.st_mode) || opened.st_rdev != named.st_rdev) {
        ::close(fd); // the path was pointed elsewhere in the meantime
        return ENOTTY;
    }
    // TIOCEXCL turns away later opens, but two programs may both have opened the device before
    // either set it; the lock then lets just one of them through.
    if (::ioctl(fd, TIOCEXCL) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close() can overwrite it. A lock held elsewhere reports
        // EWOULDBLOCK, which becomes EBUSY, the same code an exclusive tty gives on open.
        const int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return err;
    }
    // The next two calls work on fd_, so it has to be set first. The counters read here are the
    // baseline: errors the driver counted before this open are not reported as new.
    fd_ = fd;
    holdModemLinesOff();
    readCounters(counters_);
    return 0;
}

void SerialLine::close() {
    // Makes a repeated close harmless, which open() and the destructor rely on. Exclusive mode
    // belongs to the terminal, not the descriptor, so it is lifted while the descriptor still
    // exists; closing also drops the lock.
    if (fd_ < 0)
        return;
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

int SerialLine::enableRs485() {
    serial_rs485 mode{};
    mode.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    return ::ioctl(fd_, TIOCSRS485, &mode) == 0 ? 0 : errno;
}

void SerialLine::requestLowLatency() {
    serial_struct serial{};
    // The current settings are read first because TIOCSSERIAL writes the whole structure; only the
    // latency flag may change.
    if (::ioctl(fd_, TIOCGSERIAL, &serial) != 0)
        return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd_, TIOCSSERIAL, &serial);
}

int SerialLine::bytesWaiting() {
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0)
        return -1;
    return count;
}

long SerialLine::readAvailable(std::uint8_t* buffer, std::size_t max) {
    if (max == 0)
        return 0;
    ssize_t n = ::read(fd_, buffer, max);
    // An empty queue and an interrupted call both count as "nothing yet", so the caller can simply
    // wait and read again.
    if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
    return static_cast<long>(n);
}

std::size_t SerialLine::write(const std::uint8_t* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = ::write(fd_, data + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The output queue is full: wait up to 100 ms for room, anew each time this happens. A
            // timeout or a failed poll ends the write with a short count.
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 100) <= 0)
                break;
        } else if (!(n < 0 && errno == EINTR)) {
            break;
        }
    }
    return done;
}

bool SerialLine::discardQueues() { return ::tcflush(fd_, TCIOFLUSH) == 0; }

int SerialLine::drainOutput() { return ::tcdrain(fd_) == 0 ? 0 : errno; }

int SerialLine::readLineState() const {
    termios state{};
    return ::tcgetattr(fd_, &state) == 0 ? 0 : errno;
}

// Linux raises DTR and RTS on open; some adapters draw power or switch their direction from them. A driver
// without modem lines (pseudo-terminals) refuses, which is no failure.
void SerialLine::holdModemLinesOff() {
    // TIOCMBIC clears just the lines named in the mask and leaves the others as they are.
    const int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
}

bool SerialLine::readCounters(Counters& out) const {
    serial_icounter_struct icount{};
    if (::ioctl(fd_, TIOCGICOUNT, &icount) != 0)
        return false;
    // The values fill Counters by position, so their order must match its declaration.
    out = {icount.frame, icount.overrun, icount.parity, icount.brk, icount.buf_overrun};
    return true;
}

bool SerialLine::lineErrorSinceLastCheck() {
    Counters now;
    if (!readCounters(now))
        return false;
    // Any difference counts, not just an increase, so a counter that wrapped around or was reset
    // is noticed too.
    bool changed = now.frame != counters_.frame || now.overrun != counters_.overrun ||
                   now.parity != counters_.parity || now.brk != counters_.brk ||
                   now.bufOverrun != counters_.bufOverrun;
    counters_ = now;
    return changed;
}

std::chrono::microseconds SerialLine::wireTime(std::size_t bytes) const {
    const auto bits = static_cast<std::uint64_t>(bytes) * static_cast<std::uint64_t>(settings_.bitsPerCharacter());
    // Example: 8 bytes at 10 bits each and 9600 baud give 80 * 1000000 / 9600 = 8333 µs, rounded
    // down. The product is formed in 64 bits, and max() prevents a division by zero baud.
    return std::chrono::microseconds(bits * 1000000 / std::max<std::uint32_t>(settings_.baud, 1));
}

SerialLine::Clock::time_point SerialLine::replyDeadline(std::size_t requestBytes, std::uint32_t budgetMs) const {
    // With those 8333 µs and a budget of 200 ms, the deadline lies about 208 ms from now. Call it
    // right after the write, since the clock starts here.
    return Clock::now() + wireTime(requestBytes) + std::chrono::milliseconds(budgetMs);
}

void SerialLine::waitStep(Clock::time_point deadline) const {
    waitForInput(fd_, deadline);
}

bool SerialLine::waitForInputUntil(Clock::time_point deadline) {
    // A deadline already past becomes a zero timeout, so input is still checked once without
    // sleeping; a negative timeout would be refused.
    const auto left = std::max<Clock::duration>(deadline - Clock::now(), Clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    pollfd p{fd_, POLLIN, 0};
    return ::ppoll(&p, 1, &timeout, nullptr) > 0;
}

void SerialLine::waitStep() const { waitStep(Clock::now() + std::chrono::milliseconds(1)); }
