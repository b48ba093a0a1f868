/*
 * Owns the descriptor of one serial device and turns UTF-16 port names into device paths. open
 * stores the descriptor only after the exclusive claims succeed, so the object holds either a
 * claimed port or -1; the transfer and query calls use it without a test and need a successful
 * open first. The device is opened non-blocking, so waiting is done by poll with a time limit. The
 * error counters read at open are the baseline for later checks.
 */
#include "SerialLine.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

std::string SerialLine::toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Each half carries 10 bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte takes the bits above the low six: 0x0416 becomes 0xD0 0x96.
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
    return out;
}

namespace {
constexpr std::string_view deviceFolder = "/dev/";
}

std::size_t SerialLine::devicePathPrefixUnits(std::u16string_view portName) {
    // An empty name counts as bare, and the empty test also keeps front() from being called on it.
    return !portName.empty() && portName.front() == u'/' ? 0 : deviceFolder.size();
}

std::string SerialLine::devicePath(std::u16string_view portName) {
    const std::string name = toUtf8(portName);
    return devicePathPrefixUnits(portName) == 0 ? name : std::string(deviceFolder) + name;
}

int SerialLine::open(const std::string& path) {
    // The earlier port is given up first, so after a failed open the object holds none.
    close();
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    if (!::isatty(fd)) {
        ::close(fd);
        return ENOTTY;
    }
    // The two claims complement each other: TIOCEXCL turns away later opens by ordinary processes,
    // while flock detects another holder of the lock. A lock already held is reported as EBUSY,
    // the same code a refused open gives.
    if (::ioctl(fd, TIOCEXCL) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may change errno.
        int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return err;
    }
    fd_ = fd;
    // Errors the driver counted before this open are thus not reported as new.
    readCounters(counters_);
    return 0;
}

void SerialLine::close() {
    // The destructor and open call this whether or not a port is open, so a second close must do
    // nothing.
    if (fd_ < 0)
        return;
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

void SerialLine::requestLowLatency() {
    serial_struct serial{};
    if (::ioctl(fd_, TIOCGSERIAL, &serial) != 0)
        return;
    // The driver's current settings were read first, so the write back changes this one flag only.
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd_, TIOCSSERIAL, &serial);
}

int SerialLine::bytesWaiting() const {
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0)
        return -1;
    return count;
}

long SerialLine::readAvailable(std::uint8_t* buffer, std::size_t max) {
    if (max == 0)
        return 0;
    ssize_t n = ::read(fd_, buffer, max);
    // Nothing waiting and an interrupted call are no failures; the caller can simply ask again.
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
            // The output queue is full: wait up to 100 ms for room. The limit holds for each wait,
            // not for the whole write; when it runs out, the count so far is returned.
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

bool SerialLine::drainOutput() { return ::tcdrain(fd_) == 0; }

bool SerialLine::readCounters(Counters& out) const {
    serial_icounter_struct icount{};
    if (::ioctl(fd_, TIOCGICOUNT, &icount) != 0)
        return false;
    out = {icount.frame, icount.overrun, icount.parity, icount.brk, icount.buf_overrun};
    return true;
}

bool SerialLine::lineErrorSinceLastCheck() {
    Counters now;
    if (!readCounters(now))
        return false;
    // Tested for any difference, not for growth, so a counter that wraps around still counts as
    // changed.
    bool changed = now.frame != counters_.frame || now.overrun != counters_.overrun ||
                   now.parity != counters_.parity || now.brk != counters_.brk ||
                   now.bufOverrun != counters_.bufOverrun;
    // The new reading becomes the baseline, so an error is reported once.
    counters_ = now;
    return changed;
}

void SerialLine::waitStep() const {
    pollfd p{fd_, POLLIN, 0};
    ::poll(&p, 1, 1);
}
