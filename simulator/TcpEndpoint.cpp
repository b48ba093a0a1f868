#include "TcpEndpoint.h"

#include "LoopbackListener.h"
#include "MbapFrame.h"
#include "ModbusCrc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::uint8_t kExceptionBit = 0x80;
constexpr std::uint8_t kDeviceDidNotAnswer = 0x0B;
constexpr std::uint8_t kReadHolding = 0x03;
constexpr std::uint8_t kWriteSingle = 0x06;

// The length of an RTU reply by its first bytes, once they tell it; 0 before.
std::size_t replyLength(const Simulator::Bytes& reply) {
    if (reply.size() < 3)
        return 0;
    if (reply[1] & kExceptionBit)
        return 5;
    if (reply[1] == kReadHolding)
        return 5 + reply[2];
    return reply[1] == kWriteSingle ? 8 : reply.size();
}

bool crcOk(std::span<const std::uint8_t> frame) {
    const std::uint16_t crc = modbusCrc(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

void sendAll(int fd, std::span<const std::uint8_t> bytes) {
    // A client that does not read loses what does not fit, as on a real line.
    (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

TcpEndpoint::~TcpEndpoint() {
    for (const Client& client : clients_)
        ::close(client.fd);
    if (listener_ >= 0)
        ::close(listener_);
}

bool TcpEndpoint::listen(std::uint16_t port, std::string& error) {
    port_ = port;
    listener_ = LoopbackListener::open(port_, 8, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (listener_ < 0) {
        error = "127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string TcpEndpoint::portName() const {
    return GatewayAddress::loopbackName(framing_, port_);
}

void TcpEndpoint::addPollFds(std::vector<pollfd>& fds) const {
    fds.push_back({listener_, POLLIN, 0});
    for (const Client& client : clients_)
        fds.push_back({client.fd, POLLIN, 0});
}

bool TcpEndpoint::handle(std::span<const pollfd> fds, RelayLine& simulator, Clock::time_point now) {
    // The events belong to the clients as they were when the descriptors were collected.
    std::vector<int> ready;
    for (std::size_t i = 1; i < fds.size() && i <= clients_.size(); ++i)
        if (fds[i].revents != 0)
            ready.push_back(fds[i].fd);
    bool requested = false;
    for (int fd : ready) {
        auto client =
            std::find_if(clients_.begin(), clients_.end(), [fd](const Client& c) { return c.fd == fd; });
        if (client == clients_.end())
            continue;
        if (!read(*client)) {
            dropClient(fd);
            continue;
        }
        requested = forwardRequests(*client, simulator, now) || requested;
    }
    if (!fds.empty() && (fds[0].revents & POLLIN))
        accept();
    return requested;
}

void TcpEndpoint::accept() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        clients_.push_back({fd, {}});
    }
}

bool TcpEndpoint::read(Client& client) {
    for (;;) {
        std::uint8_t buffer[512];
        const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            client.input.insert(client.input.end(), buffer, buffer + n);
            continue;
        }
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
}

void TcpEndpoint::dropClient(int fd) {
    ::close(fd);
    std::erase_if(clients_, [fd](const Client& c) { return c.fd == fd; });
    if (pending_ && pending_->fd == fd)
        pending_.reset();
    if (replyTo_ == fd)
        replyTo_ = -1;
}

bool TcpEndpoint::forwardRequests(Client& client, RelayLine& simulator, Clock::time_point now) {
    if (framing_ == GatewayAddress::Framing::Rtu) {
        if (client.input.empty())
            return false;
        simulator.receive(client.input.data(), client.input.size(), now);
        client.input.clear();
        replyTo_ = client.fd;
        return true;
    }
    // A request that comes while another is with the relay waits: the relay's reply, however late, still
    // goes out with the transaction id of the request it answers.
    return startNext(simulator, now);
}

// Modbus TCP: hands the next whole request of any client to the relay, when none is with it.
bool TcpEndpoint::startNext(RelayLine& simulator, Clock::time_point now) {
    for (Client& client : clients_) {
        if (pending_)
            return false;
        // Of several requests already waiting, the master waits only for the last.
        std::optional<MbapFrame::Frame> last;
        for (;;) {
            MbapFrame::Taken taken = MbapFrame::take(client.input);
            if (taken.kind == MbapFrame::Taken::Malformed) {
                dropClient(client.fd);
                return false;
            }
            if (taken.kind == MbapFrame::Taken::Incomplete)
                break;
            client.input.erase(client.input.begin(),
                               client.input.begin() + static_cast<std::ptrdiff_t>(taken.used));
            last = std::move(taken.frame);
        }
        if (!last || last->pdu.empty())
            continue;
        const Bytes rtu = MbapFrame::toRtu(last->unit, last->pdu);
        pending_ = Pending{client.fd, last->transaction, last->unit, last->pdu[0], now + kDeviceTimeout, {}};
        simulator.receive(rtu.data(), rtu.size(), now);
        return true;
    }
    return false;
}

void TcpEndpoint::deliver(const Bytes& bytes, RelayLine& simulator, Clock::time_point now) {
    if (framing_ == GatewayAddress::Framing::Rtu) {
        if (replyTo_ >= 0)
            sendAll(replyTo_, bytes);
        return;
    }
    if (!pending_)
        return;
    pending_->reply.insert(pending_->reply.end(), bytes.begin(), bytes.end());
    const std::size_t length = replyLength(pending_->reply);
    if (length == 0 || pending_->reply.size() < length)
        return;
    const std::span<const std::uint8_t> reply(pending_->reply.data(), length);
    // A damaged reply is no answer to pass on.
    if (crcOk(reply))
        answer(Bytes(reply.begin() + 1, reply.end() - 2));
    else
        answer({static_cast<std::uint8_t>(pending_->function | kExceptionBit), kDeviceDidNotAnswer});
    startNext(simulator, now);
}

void TcpEndpoint::answer(const Bytes& pdu) {
    const Bytes frame = MbapFrame::encode(pending_->transaction, pending_->unit, pdu);
    sendAll(pending_->fd, frame);
    pending_.reset();
}

void TcpEndpoint::expire(RelayLine& simulator, Clock::time_point now) {
    if (!pending_ || now < pending_->deadline)
        return;
    answer({static_cast<std::uint8_t>(pending_->function | kExceptionBit), kDeviceDidNotAnswer});
    startNext(simulator, now);
}

std::optional<TcpEndpoint::Clock::time_point> TcpEndpoint::nextEvent() const {
    if (!pending_)
        return std::nullopt;
    return pending_->deadline;
}
