#include "GatewayLink.h"

#include "MbapFrame.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

// Waits for a connection in progress: 0 when it is settled (its outcome in SO_ERROR), or the errno value that
// ended the wait.
int awaitConnection(int fd, const std::atomic<bool>* stop) {
    const auto end = std::chrono::steady_clock::now() + GatewayLink::kConnectTimeout;
    while (std::chrono::steady_clock::now() < end) {
        if (stop && stop->load())
            return ECANCELED;
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(GatewayLink::kConnectStep.count()));
        if (ready > 0)
            return 0;
        if (ready < 0 && errno != EINTR)
            return errno;
    }
    return ETIMEDOUT;
}

// Connects one resolved address within the time-out; the descriptor, or -1 with errno set.
int connectOne(const addrinfo& candidate, const std::atomic<bool>* stop) {
    const int fd = ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            candidate.ai_protocol);
    if (fd < 0)
        return -1;
    int error = 0;
    if (::connect(fd, candidate.ai_addr, candidate.ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            socklen_t size = sizeof error;
            error = awaitConnection(fd, stop);
            if (error == 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
    }
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on); // a request goes out as one segment, at once
    return fd;
}

// The most bytes a reply to an RTU request can have: a read's registers, a write's echo, never fewer than an
// exception reply; for any other function, the longest RTU frame.
std::size_t longestReply(const std::uint8_t* request, std::size_t length) {
    constexpr std::size_t kLongestFrame = 256;
    constexpr std::size_t kExceptionReply = 5;
    constexpr std::size_t kReadOverhead = 5; // address, function, byte count, CRC
    constexpr std::size_t kWriteEcho = 8;
    constexpr std::size_t kRequestWithCount = 8;
    if (request[1] == 0x06)
        return kWriteEcho;
    if (request[1] != 0x03 || length < kRequestWithCount)
        return kLongestFrame;
    const std::size_t registers = (std::size_t{request[4]} << 8) | request[5];
    return std::clamp(kReadOverhead + 2 * registers, kExceptionReply, kLongestFrame);
}

} // namespace

int GatewayLink::open(const GatewayAddress& address) {
    close();
    address_ = address;
    const int result = connect();
    open_ = result == 0;
    pause_ = std::chrono::milliseconds(0);
    return result;
}

void GatewayLink::close() {
    dropConnection();
    open_ = false;
    received_.clear();
    ready_.clear();
    awaitingReply_ = false;
}

std::string GatewayLink::resolverText(int code) {
    return ::gai_strerror(code);
}

int GatewayLink::connect() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(address_.port);
    if (const int code = ::getaddrinfo(address_.host.c_str(), service.c_str(), &hints, &found); code != 0)
        return code == EAI_SYSTEM ? errno : code;
    int error = EHOSTUNREACH;
    for (const addrinfo* candidate = found; candidate; candidate = candidate->ai_next) {
        fd_ = connectOne(*candidate, stop_);
        if (fd_ >= 0)
            break;
        error = errno;
    }
    ::freeaddrinfo(found);
    // A new connection starts a new stream, with no request on it yet.
    received_.clear();
    awaitingReply_ = false;
    lateReplies_ = 0;
    replyBytes_ = 0;
    longestReply_ = 0;
    return fd_ >= 0 ? 0 : error;
}

void GatewayLink::dropConnection() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    received_.clear();
    nextConnect_ = Clock::now() + pause_;
}

bool GatewayLink::reconnectIfDue() {
    if (fd_ >= 0)
        return true;
    if (!open_ || Clock::now() < nextConnect_)
        return false;
    if (connect() == 0)
        return true;
    pause_ = std::clamp(pause_ * 2, std::chrono::milliseconds(kFirstPause), kLongestPause);
    nextConnect_ = Clock::now() + pause_;
    return false;
}

// A socket too full to take a request at once belongs to a gateway that stopped reading: that fails the
// write, not a wait.
bool GatewayLink::sendAll(const std::uint8_t* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::send(fd_, data + done, length - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

std::size_t GatewayLink::write(const std::uint8_t* data, std::size_t length) {
    constexpr std::size_t kShortestFrame = 4; // address, function, CRC
    if (length < kShortestFrame || !reconnectIfDue())
        return 0;
    ready_.clear();
    quietStep_ = false;
    bool sent = false;
    longestReply_ = longestReply(data, length);
    if (address_.framing == GatewayAddress::Framing::Rtu) {
        sent = sendAll(data, length);
        replyBytes_ = 0;
    } else {
        if (awaitingReply_) // its reply may still come, but no gateway is that many replies behind
            lateReplies_ = std::min(lateReplies_ + 1, kMostLateReplies);
        const std::vector<std::uint8_t> frame = MbapFrame::fromRtu(++transaction_, {data, length});
        sent = sendAll(frame.data(), frame.size());
    }
    if (!sent) {
        dropConnection();
        return 0;
    }
    awaitingReply_ = true;
    return length;
}

long GatewayLink::receive(std::vector<std::uint8_t>& into, std::size_t most) {
    std::uint8_t buffer[MbapFrame::kHeaderSize - 1 + MbapFrame::kMaxLengthField];
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, std::min(most, sizeof buffer), MSG_DONTWAIT);
        if (n > 0) {
            into.insert(into.end(), buffer, buffer + n);
            return n;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

// Takes the reply bytes of the last request and one more: that one is beyond any reply it can have.
void GatewayLink::receiveRtu() {
    const std::size_t room = longestReply_ - std::min(replyBytes_, longestReply_) + 1;
    const long got = receive(ready_, room);
    if (got < 0) {
        dropConnection();
        return;
    }
    if (got == 0)
        return;
    replyBytes_ += static_cast<std::size_t>(got);
    replyTaken();
    if (replyBytes_ > longestReply_) {
        ready_.resize(ready_.size() - (replyBytes_ - longestReply_));
        dropConnection();
    }
}

// Takes frames until the reply to the last request is ready or the socket holds no more. A read takes what
// the frame in hand lacks, but at least the rest of the longest reply the last request can have (the reply
// comes in one read): never more than one frame beyond the one in hand.
void GatewayLink::receiveFrames() {
    bool socketEmpty = false;
    while (fd_ >= 0 && ready_.empty()) {
        const std::size_t lacking = MbapFrame::lacking(received_);
        if (lacking == 0) {
            takeFrame();
            continue;
        }
        if (socketEmpty)
            return;
        const std::size_t longestFrame = awaitingReply_ ? MbapFrame::tcpSize(longestReply_) : 0;
        const std::size_t most = std::max(lacking, longestFrame - std::min(longestFrame, received_.size()));
        const long got = receive(received_, most);
        if (got < 0)
            dropConnection();
        socketEmpty = got < static_cast<long>(most);
    }
}

// The whole or malformed frame in hand: the reply to the last request, a reply to an earlier one that came
// too late, or more than the requests sent can have brought, which ends the connection as a malformed one.
void GatewayLink::takeFrame() {
    const MbapFrame::Taken taken = MbapFrame::take(received_);
    if (taken.kind != MbapFrame::Taken::Whole) {
        dropConnection();
        return;
    }
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(taken.used));
    if (awaitingReply_ && taken.frame.transaction == transaction_) {
        ready_ = MbapFrame::toRtu(taken.frame.unit, taken.frame.pdu);
        replyTaken();
    } else if (lateReplies_ > 0) {
        --lateReplies_;
    } else {
        dropConnection();
    }
}

void GatewayLink::replyTaken() {
    awaitingReply_ = false;
    pause_ = std::chrono::milliseconds(0);
}

// After a wait step that saw no input, the socket is not read: a step of a wait for a slow gateway costs one
// call, not two.
int GatewayLink::bytesWaiting() {
    if (std::exchange(quietStep_, false))
        return static_cast<int>(ready_.size());
    if (fd_ >= 0 && address_.framing == GatewayAddress::Framing::Rtu)
        receiveRtu();
    else if (fd_ >= 0)
        receiveFrames();
    return static_cast<int>(ready_.size());
}

long GatewayLink::readAvailable(std::uint8_t* buffer, std::size_t max) {
    const std::size_t count = std::min(max, ready_.size());
    std::copy_n(ready_.begin(), count, buffer);
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(count));
    return static_cast<long>(count);
}

bool GatewayLink::discardQueues() {
    quietStep_ = false; // what came since the last step, too
    bytesWaiting();
    ready_.clear();
    return true;
}

LinkTransport::Clock::time_point GatewayLink::replyDeadline(std::size_t, std::uint32_t budgetMs) const {
    return Clock::now() + std::chrono::milliseconds(budgetMs);
}

void GatewayLink::waitStep(Clock::time_point deadline) const {
    quietStep_ = !waitForInput(fd_, deadline, kWaitStep);
}

void GatewayLink::dropUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit,
                                 const std::atomic<bool>& stop) {
    if (address_.framing == GatewayAddress::Framing::Rtu)
        LinkTransport::dropUntilQuiet(quiet, limit, stop);
    else
        discardQueues();
}
