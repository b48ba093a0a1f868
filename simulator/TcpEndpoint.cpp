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

// The length of the RTU request at the front of `input` by its function, once its first bytes tell it; 0
// before. Of a function the gateway does not know, what came is taken as it stands.
std::size_t requestLength(const Simulator::Bytes& input) {
    if (input.size() < 2)
        return 0;
    switch (input[1]) {
    case 1: case 2: case 3: case 4: case 5: case 6: return 8; // address, function, two words, CRC
    case 15: case 16: return input.size() < 7 ? 0 : 9 + std::size_t{input[6]}; // and the byte count's data
    default: return input.size();
    }
}

bool wholeRequestAtFront(const Simulator::Bytes& input) {
    const std::size_t length = requestLength(input);
    return length != 0 && input.size() >= length;
}

bool crcOk(std::span<const std::uint8_t> frame) {
    const std::uint16_t crc = modbusCrc(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

constexpr int kGone = -1; // the client of a request has closed its connection

void sendAll(int fd, std::span<const std::uint8_t> bytes) {
    if (fd == kGone)
        return;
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
    for (int fd : ready) {
        auto client =
            std::find_if(clients_.begin(), clients_.end(), [fd](const Client& c) { return c.fd == fd; });
        if (client != clients_.end() && !read(*client))
            dropClient(fd);
    }
    if (!fds.empty() && (fds[0].revents & POLLIN))
        accept();
    return startNext(simulator, now);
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
        pending_->fd = kGone; // its turn goes on until the relay has answered: the line is not free before
    if (lastClient_ == fd)
        lastClient_ = kGone;
}

std::optional<TcpEndpoint::Request> TcpEndpoint::takeRequest(Client& client, bool& malformed) const {
    malformed = false;
    if (framing_ == GatewayAddress::Framing::Rtu) {
        if (!wholeRequestAtFront(client.input))
            return std::nullopt;
        const std::size_t length = requestLength(client.input);
        Request request{Bytes(client.input.begin(), client.input.begin() + static_cast<std::ptrdiff_t>(length))};
        client.input.erase(client.input.begin(), client.input.begin() + static_cast<std::ptrdiff_t>(length));
        return request;
    }
    for (;;) {
        MbapFrame::Taken taken = MbapFrame::take(client.input);
        malformed = taken.kind == MbapFrame::Taken::Malformed;
        if (taken.kind != MbapFrame::Taken::Whole)
            return std::nullopt;
        client.input.erase(client.input.begin(), client.input.begin() + static_cast<std::ptrdiff_t>(taken.used));
        if (!taken.frame.pdu.empty())
            return Request{MbapFrame::toRtu(taken.frame.unit, taken.frame.pdu), taken.frame.transaction};
    }
}

// Puts the next whole request of any client on the line, when none is on it. A request that comes meanwhile
// waits: the relay's reply, however late, goes to the client of the request it answers. A broadcast gets no
// reply and does not hold the line.
bool TcpEndpoint::startNext(RelayLine& simulator, Clock::time_point now) {
    endAbandonedTurn();
    bool started = false;
    for (std::size_t i = 0; i < clients_.size() && !pending_;) {
        Client& client = clients_[i];
        bool malformed = false;
        std::optional<Request> request = takeRequest(client, malformed);
        if (malformed) {
            dropClient(client.fd);
            continue;
        }
        if (!request) {
            ++i;
            continue;
        }
        simulator.receive(request->rtu.data(), request->rtu.size(), now);
        started = true;
        if (framing_ == GatewayAddress::Framing::Rtu) {
            lastClient_ = client.fd;
            if (request->rtu[0] == RtuFrameHandler::kBroadcast)
                continue;
        }
        pending_ = Pending{client.fd, request->transaction, request->rtu[0], request->rtu[1], now + kDeviceTimeout, {}};
    }
    return started;
}

// RTU over TCP: a client that sends its next request has given up waiting for the reply to the one on the
// line (there is no transaction id to wait for), and its new request goes on the line at once.
void TcpEndpoint::endAbandonedTurn() {
    if (framing_ != GatewayAddress::Framing::Rtu || !pending_)
        return;
    auto client = std::find_if(clients_.begin(), clients_.end(),
                               [this](const Client& c) { return c.fd == pending_->fd; });
    if (client == clients_.end())
        return;
    if (wholeRequestAtFront(client->input))
        pending_.reset();
}

void TcpEndpoint::deliver(const Bytes& bytes, RelayLine& simulator, Clock::time_point now) {
    const bool rtu = framing_ == GatewayAddress::Framing::Rtu;
    if (!pending_) {
        if (rtu)
            sendAll(lastClient_, bytes); // a reply after its turn: the serial server passes on what the line says
        return;
    }
    if (rtu)
        sendAll(pending_->fd, bytes);
    pending_->reply.insert(pending_->reply.end(), bytes.begin(), bytes.end());
    const std::size_t length = replyLength(pending_->reply);
    if (length == 0 || pending_->reply.size() < length)
        return;
    const std::span<const std::uint8_t> reply(pending_->reply.data(), length);
    if (rtu)
        pending_.reset();
    else if (crcOk(reply)) // a damaged reply is no answer to pass on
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

bool TcpEndpoint::expire(RelayLine& simulator, Clock::time_point now) {
    if (!pending_ || now < pending_->deadline)
        return false;
    if (framing_ == GatewayAddress::Framing::Rtu)
        pending_.reset();
    else
        answer({static_cast<std::uint8_t>(pending_->function | kExceptionBit), kDeviceDidNotAnswer});
    return startNext(simulator, now);
}

std::optional<TcpEndpoint::Clock::time_point> TcpEndpoint::nextEvent() const {
    if (!pending_)
        return std::nullopt;
    return pending_->deadline;
}
