/*
 * Plays the far end of a serial line over a pseudo-terminal: the code under test opens the device
 * side by portName(), while this class reads and writes the master side. A test either calls
 * send() and receive() itself or starts a responder thread, which cuts the input into requests of
 * a fixed size, records them and sends the scripted replies, at line speed if pacing is set. A
 * pipe wakes that thread from its waits, so stopResponder() can join it soon.
 */
#include "VirtualSerialLine.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative: poll would take that as no time limit at all.
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

VirtualSerialLine::VirtualSerialLine() {
    masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (masterFd_ < 0 || ::grantpt(masterFd_) != 0 || ::unlockpt(masterFd_) != 0)
        throw std::runtime_error("cannot create a pseudo-terminal");
    char name[128];
    if (::ptsname_r(masterFd_, name, sizeof name) != 0)
        throw std::runtime_error("cannot name the pseudo-terminal");
    devicePath_ = name;
    // Held open for the object's life: once the last device-side descriptor closes, the master
    // reports a hang-up instead of waiting for data.
    holdFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (holdFd_ < 0)
        throw std::runtime_error("cannot open the pseudo-terminal's device side");
    // Raw mode, or the terminal layer would echo bytes, translate CR and LF and hold input until a
    // line ends.
    termios tio{};
    ::tcgetattr(holdFd_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(holdFd_, TCSANOW, &tio);
    ::fcntl(masterFd_, F_SETFL, ::fcntl(masterFd_, F_GETFL) | O_NONBLOCK);
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create a pipe");
}

VirtualSerialLine::~VirtualSerialLine() {
    stopResponder();
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    ::close(holdFd_);
    if (masterFd_ >= 0)
        ::close(masterFd_);
}

void VirtualSerialLine::setPacing(std::uint32_t baud, int bitsPerCharacter) {
    // 9600 baud at 10 bits gives 1041666 ns a character. baud must not be 0.
    characterTime_ = std::chrono::nanoseconds(1000000000LL * bitsPerCharacter / baud);
}

void VirtualSerialLine::hangUp() {
    // The thread polls masterFd_, so it must be gone before the descriptor closes.
    stopResponder();
    ::close(masterFd_);
    masterFd_ = -1;
}

std::u16string VirtualSerialLine::portName() const { return std::u16string(devicePath_.begin(), devicePath_.end()); }

void VirtualSerialLine::send(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(masterFd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{masterFd_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        } else {
            return;
        }
    }
}

Bytes VirtualSerialLine::receive(std::size_t count, std::chrono::milliseconds timeout) {
    Bytes out;
    auto deadline = Clock::now() + timeout;
    while (out.size() < count) {
        pollfd p{masterFd_, POLLIN, 0};
        if (::poll(&p, 1, remainingMs(deadline)) <= 0)
            break;
        std::uint8_t buffer[256];
        // Never reads past count, so the surplus stays queued for the next call.
        std::size_t want = std::min(sizeof buffer, count - out.size());
        ssize_t n = ::read(masterFd_, buffer, want);
        if (n > 0)
            out.insert(out.end(), buffer, buffer + n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return out;
}

Bytes VirtualSerialLine::receiveAll(std::chrono::milliseconds quiet) {
    Bytes out;
    for (;;) {
        // quiet limits each piece, not each gap: 300 waiting bytes come as 256, then as 44 after
        // one quiet time, and a second, empty one ends the loop.
        Bytes piece = receive(256, quiet);
        if (piece.empty())
            return out;
        out.insert(out.end(), piece.begin(), piece.end());
    }
}

// requestSize must be above 0, or serve() would cut empty requests without end.
void VirtualSerialLine::startResponder(Responder responder, std::size_t requestSize) {
    stopResponder();
    stop_ = false;
    worker_ = std::thread([this, responder = std::move(responder), requestSize] { serve(responder, requestSize); });
}

void VirtualSerialLine::stopResponder() {
    if (!worker_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The thread never reads this byte, so it stays in the pipe and ends whichever wait comes
    // next, however deep in the reply.
    std::uint8_t one = 1;
    (void)!::write(wakePipe_[1], &one, 1);
    worker_.join();
    // Left in the pipe, the byte would stop the next responder at once.
    std::uint8_t drain[16];
    while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
    }
}

std::chrono::nanoseconds VirtualSerialLine::takeLateness() {
    return std::chrono::nanoseconds(latenessNs_.exchange(0));
}

bool VirtualSerialLine::sleepUntil(Clock::time_point when) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(when - Clock::now()).count();
        if (left <= 0) {
            // Keeps the largest lateness: a failed exchange reloads worst, so the loop also ends
            // once a larger value is stored.
            std::int64_t worst = latenessNs_.load();
            while (-left > worst && !latenessNs_.compare_exchange_weak(worst, -left)) {
            }
            return true;
        }
        // ppoll takes nanoseconds; a character at 115200 baud and 10 bits lasts about 87
        // microseconds, below the millisecond step of poll.
        const timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
        pollfd wake{wakePipe_[0], POLLIN, 0};
        if (::ppoll(&wake, 1, &timeout, nullptr) > 0)
            return false;
    }
}

bool VirtualSerialLine::sendPaced(const Bytes& bytes) {
    if (characterTime_.count() == 0) {
        send(bytes);
        return true;
    }
    // Each byte on the schedule of the line, not after the previous write: a late thread catches up.
    const auto start = Clock::now();
    // A byte is sent when its character time is over: the first after one, the eighth after eight.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!sleepUntil(start + characterTime_ * static_cast<long>(i + 1)))
            return false;
        send({bytes[i]});
    }
    return true;
}

std::vector<Bytes> VirtualSerialLine::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool VirtualSerialLine::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return requestSeen_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void VirtualSerialLine::serve(Responder responder, std::size_t requestSize) {
    Bytes pending;
    for (;;) {
        pollfd p[2] = {{masterFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            return;
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        std::uint8_t buffer[256];
        ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        pending.insert(pending.end(), buffer, buffer + n);
        while (pending.size() >= requestSize) {
            Bytes request(pending.begin(), pending.begin() + static_cast<long>(requestSize));
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(requestSize));
            // On a paced line the request's last byte arrives only after the request's wire time.
            const auto arrived = Clock::now() + characterTime_ * static_cast<long>(requestSize);
            // Called without the lock and before the wait for arrived, so the responder's own time
            // is part of the wire time, not added to it.
            Reply reply = responder(request);
            {
                std::lock_guard lock(mutex_);
                // Recorded before the answer, so a test that has the reply also finds the request.
                requests_.push_back(request);
            }
            requestSeen_.notify_all();
            if ((echo_ && !sendPaced(request)) || !sleepUntil(arrived) || !answer(reply, pending))
                return;
        }
    }
}

// A deaf device drops what it heard meanwhile just before its reply's last byte: the code under test cannot
// send its next request before that byte, so no request meant for after the reply is lost.
bool VirtualSerialLine::answer(const Reply& reply, Bytes& heard) {
    for (std::size_t i = 0; i < reply.size(); ++i) {
        const Bytes& bytes = reply[i].bytes;
        // The delay counts from the end of the previous piece.
        if (!sleepUntil(Clock::now() + reply[i].delay))
            return false;
        // An empty last piece has no last byte to hold back.
        const bool deafToTheEnd = deafWhileAnswering_ && i + 1 == reply.size() && !bytes.empty();
        if (!deafToTheEnd) {
            if (!sendPaced(bytes))
                return false;
            continue;
        }
        if (!sendPaced(Bytes(bytes.begin(), bytes.end() - 1)))
            return false;
        ::tcflush(masterFd_, TCIFLUSH);
        // tcflush reaches only the kernel's queue; heard is serve()'s pending, which has the bytes
        // already read.
        heard.clear();
        if (!sendPaced({bytes.back()}))
            return false;
    }
    return true;
}
