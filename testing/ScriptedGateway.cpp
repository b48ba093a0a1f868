/*
 * Runs one thread that polls a loopback listener and its clients, cuts their bytes into requests
 * and answers them from a register list, spoilt as the behaviour asks. Modbus TCP requests are
 * turned into RTU form first, so one reply path serves both framings and the header is put back
 * just before sending. mutex_ guards the sockets and registers and stays held while a reply goes
 * out, so a test's call that locks it can wait for a slow reply to end.
 */
#include "ScriptedGateway.h"

#include "LoopbackListener.h"
#include "MbapFrame.h"
#include "ModbusCrc.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

// Address, function, two 16-bit words and the CRC: 1 + 1 + 2 + 2 + 2.
constexpr std::size_t kRtuRequestSize = 8; // functions 03 and 06

std::vector<std::uint8_t> withCrc(std::vector<std::uint8_t> frame) {
    const std::uint16_t crc = modbusCrc(frame.data(), frame.size());
    // Modbus RTU puts the CRC's low byte first: 0x1234 goes out as 34 12.
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

bool sendAll(int fd, const std::uint8_t* data, std::size_t length) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE; a short send
    // counts as failure too.
    return ::send(fd, data, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
}

} // namespace

ScriptedGateway::ScriptedGateway(GatewayAddress::Framing framing, Behaviour behaviour)
    : framing_(framing), behaviour_(behaviour) {
    listen();
    worker_ = std::thread([this] { serve(); });
}

ScriptedGateway::~ScriptedGateway() {
    // Ends serve() after its current poll, about 20 ms at most when idle, and cuts stream() and
    // dribble() short.
    stop_ = true;
    worker_.join();
    closeAll();
}

void ScriptedGateway::listen() {
    std::lock_guard lock(mutex_);
    // Non-blocking, so accept4 cannot hang the worker under the lock when a connection vanishes
    // after poll reported it.
    listener_ = LoopbackListener::open(port_, 4, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (listener_ < 0)
        throw std::runtime_error("the scripted gateway cannot listen");
}

std::u16string ScriptedGateway::portName() const {
    const std::string name = GatewayAddress::loopbackName(framing_, port_);
    return std::u16string(name.begin(), name.end());
}

std::uint16_t ScriptedGateway::unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd); // bound but never listening, and now free again
    return ntohs(address.sin_port);
}

void ScriptedGateway::closeAll() {
    std::lock_guard lock(mutex_);
    for (const Client& client : clients_)
        ::close(client.fd);
    clients_.clear();
    if (listener_ >= 0)
        ::close(listener_);
    // Marks the listener as closed, so a second closeAll() does nothing and poll skips the entry,
    // as it does for any negative descriptor.
    listener_ = -1;
}

void ScriptedGateway::stop() {
    // The worker thread keeps running and the registers and counters survive, so start() only has
    // to open the socket again.
    closeAll();
}

void ScriptedGateway::start() {
    listen();
}

void ScriptedGateway::setRegister(std::uint16_t reg, std::uint16_t value) {
    std::lock_guard lock(mutex_);
    // Appended, not replaced: valueOf() searches from the back, so the latest write wins. Setting
    // register 5 to 7 and then to 9 reads 9.
    registers_.emplace_back(reg, value);
}

std::uint16_t ScriptedGateway::registerValue(std::uint16_t reg) const {
    std::lock_guard lock(mutex_);
    return valueOf(reg);
}

std::uint16_t ScriptedGateway::valueOf(std::uint16_t reg) const {
    for (auto it = registers_.rbegin(); it != registers_.rend(); ++it)
        if (it->first == reg)
            return it->second;
    // The sum wraps at 16 bits: register 16 reads 1016, register 65000 reads 464.
    return static_cast<std::uint16_t>(reg + kValueOffset);
}

void ScriptedGateway::serve() {
    while (!stop_) {
        std::vector<pollfd> fds;
        {
            // Only the snapshot is taken under the lock; poll waits without it, so stop() and
            // setRegister() are not held up by an idle worker.
            std::lock_guard lock(mutex_);
            fds.push_back({listener_, POLLIN, 0});
            for (const Client& client : clients_)
                fds.push_back({client.fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 20) <= 0)
            continue;
        std::lock_guard lock(mutex_);
        if (fds[0].fd == listener_ && listener_ >= 0 && (fds[0].revents & POLLIN)) {
            if (const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); fd >= 0) {
                // Without this, Nagle's algorithm could merge the single bytes of the slow
                // behaviours into larger segments.
                const int on = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                clients_.push_back({fd, {}});
                ++connections_;
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            // Found by descriptor, not by index: stop() may have emptied clients_ during the poll,
            // and a removal earlier in this loop shifts the rest.
            auto client = std::find_if(clients_.begin(), clients_.end(),
                                       [fd = fds[i].fd](const Client& c) { return c.fd == fd; });
            if (client == clients_.end())
                continue;
            std::uint8_t buffer[512];
            const ssize_t n = ::recv(client->fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) {
                ::close(client->fd);
                clients_.erase(client);
                continue;
            }
            client->input.insert(client->input.end(), buffer, buffer + n);
            // May erase the client, so nothing after this call may use the iterator.
            takeRequests(*client);
        }
    }
}

// Called under the lock. A client whose connection the script closes is removed.
void ScriptedGateway::takeRequests(Client& client) {
    // One recv can bring several requests or part of one: 20 RTU bytes give two requests and leave
    // 4 in input for the next call.
    for (;;) {
        std::uint16_t transaction = 0;
        std::vector<std::uint8_t> request;
        if (framing_ == GatewayAddress::Framing::Rtu) {
            if (client.input.size() < kRtuRequestSize)
                return;
            request.assign(client.input.begin(), client.input.begin() + kRtuRequestSize);
            client.input.erase(client.input.begin(), client.input.begin() + kRtuRequestSize);
        } else {
            const MbapFrame::Taken taken = MbapFrame::take(client.input);
            if (taken.kind != MbapFrame::Taken::Whole)
                return;
            client.input.erase(client.input.begin(),
                               client.input.begin() + static_cast<std::ptrdiff_t>(taken.used));
            transaction = taken.frame.transaction;
            request = MbapFrame::toRtu(taken.frame.unit, taken.frame.pdu);
        }
        // Counted before respond(), which takes a count of 1 as the first request. The count spans
        // connections, so CloseFirstReplyMidway cuts just one.
        ++requests_;
        if (!respond(client, transaction, request)) {
            const int fd = client.fd;
            ::close(fd);
            std::erase_if(clients_, [fd](const Client& c) { return c.fd == fd; });
            return;
        }
    }
}

std::vector<std::uint8_t> ScriptedGateway::reply(const std::vector<std::uint8_t>& request) {
    const std::uint8_t function = request[1];
    // Big-endian words: 01 03 00 10 00 02 gives word(2) = 16, the first register, and word(4) = 2,
    // the count, so unset registers answer 03 F8 03 F9.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint16_t>((request[at] << 8) | request[at + 1]);
    };
    const std::uint8_t slave = behaviour_ == Behaviour::OtherUnit ? request[0] + 1 : request[0];
    if (behaviour_ == Behaviour::DeviceDidNotAnswer)
        return withCrc({slave, static_cast<std::uint8_t>(function | 0x80), 0x0B});
    if (function == 0x06) {
        registers_.emplace_back(word(2), word(4));
        std::vector<std::uint8_t> echo(request.begin(), request.end() - 2);
        echo[0] = slave;
        return withCrc(std::move(echo));
    }
    // Every function but 06 is answered as a read. The byte count fits its byte up to 127
    // registers.
    std::vector<std::uint8_t> out{slave, function, static_cast<std::uint8_t>(2 * word(4))};
    for (std::uint16_t i = 0; i < word(4); ++i) {
        const std::uint16_t value = valueOf(static_cast<std::uint16_t>(word(2) + i));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    return withCrc(std::move(out));
}

std::vector<std::uint8_t> ScriptedGateway::framed(std::uint16_t transaction, std::vector<std::uint8_t> rtu) const {
    constexpr std::uint8_t kLongestByteCount = 250; // the data of 125 registers
    constexpr std::size_t kHalfHeader = 3;
    // The last two zeros only fill the place of the CRC, which both framings cut off, leaving
    // address, function and a promise of 250 bytes.
    if (behaviour_ == Behaviour::DribblePastBudget)
        rtu = {rtu[0], 0x03, kLongestByteCount, 0, 0};
    // RTU has no MBAP header, so the length, protocol and transaction behaviours give a normal
    // reply here.
    if (framing_ == GatewayAddress::Framing::Rtu) {
        if (behaviour_ == Behaviour::DribblePastBudget)
            rtu.resize(3);
        if (behaviour_ == Behaviour::HalfHeaderThenSilence)
            rtu.resize(kHalfHeader);
        return rtu;
    }
    if (behaviour_ == Behaviour::WrongTransaction)
        ++transaction;
    // The PDU is the RTU frame without its address and two CRC bytes: the 9 bytes for two
    // registers give a PDU of 6.
    std::vector<std::uint8_t> bytes =
        MbapFrame::encode(transaction, rtu[0], std::span(rtu).subspan(1, rtu.size() - 3));
    const auto setLength = [&](std::uint16_t length) {
        bytes[4] = static_cast<std::uint8_t>(length >> 8);
        bytes[5] = static_cast<std::uint8_t>(length & 0xFF);
    };
    switch (behaviour_) {
    case Behaviour::LengthZero: setLength(0); break;
    case Behaviour::LengthOne: setLength(1); break;
    case Behaviour::Length255: setLength(255); break;
    case Behaviour::Length65535: setLength(65535); break;
    case Behaviour::DribblePastBudget: setLength(MbapFrame::kMaxLengthField); break;
    case Behaviour::WrongProtocol: bytes[3] = 1; break;
    case Behaviour::HalfHeaderThenSilence: bytes.resize(kHalfHeader); break;
    default: break;
    }
    return bytes;
}

// False when the connection is to be closed.
bool ScriptedGateway::respond(Client& client, std::uint16_t transaction,
                              const std::vector<std::uint8_t>& rtuRequest) {
    if (behaviour_ == Behaviour::NeverAnswer)
        return true;
    // Built before anything is sent, so a 06 request can change its register even if the answer is
    // then cut or held back.
    const std::vector<std::uint8_t> bytes = framed(transaction, reply(rtuRequest));
    if ((behaviour_ == Behaviour::CloseFirstReplyMidway && requests_ == 1) ||
        behaviour_ == Behaviour::CloseMidReply) {
        sendAll(client.fd, bytes.data(), bytes.size() / 2);
        return false;
    }
    if (behaviour_ == Behaviour::AnswerLate) {
        // held_ is shared by all connections: the first request gets nothing, the second gets the
        // first one's reply, even on a new connection.
        const std::vector<std::uint8_t> late = std::exchange(held_, bytes);
        return late.empty() || sendAll(client.fd, late.data(), late.size());
    }
    if (behaviour_ != Behaviour::OneByteSegments)
        return sendHostile(client.fd, bytes);
    for (std::uint8_t byte : bytes) {
        if (!sendAll(client.fd, &byte, 1))
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(300)); // each byte a segment of its own
    }
    return true;
}

bool ScriptedGateway::sendHostile(int fd, const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kGarbage = 300;
    switch (behaviour_) {
    case Behaviour::EndlessStream:
        return stream(fd, kStreamCap);
    case Behaviour::EndlessReplies:
        return stream(fd, kStreamCap, &bytes);
    case Behaviour::HugeBurstThenReply:
        return stream(fd, kBurstSize) && sendAll(fd, bytes.data(), bytes.size());
    case Behaviour::ReplyThenGarbage: {
        std::vector<std::uint8_t> spoilt = bytes; // one segment: the garbage cannot come after the next request
        spoilt.insert(spoilt.end(), kGarbage, 0xFF);
        return sendAll(fd, spoilt.data(), spoilt.size());
    }
    case Behaviour::DribblePastBudget:
        return dribble(fd, bytes);
    default:
        return sendAll(fd, bytes.data(), bytes.size());
    }
}

bool ScriptedGateway::stream(int fd, std::size_t count, const std::vector<std::uint8_t>* bytes) {
    constexpr std::size_t kChunk = 64 * 1024;
    constexpr auto kLongest = std::chrono::seconds(5);
    std::vector<std::uint8_t> chunk(kChunk, 0xFF);
    if (bytes) {
        chunk.clear();
        // Whole copies only, so the chunk can repeat without tearing a reply: 7 bytes take 9363
        // copies, 65541 bytes. An empty reply would loop forever.
        while (chunk.size() < kChunk)
            chunk.insert(chunk.end(), bytes->begin(), bytes->end());
    }
    // The lock is held here, so a peer that stops reading must not hold the worker longer than
    // this.
    const auto end = std::chrono::steady_clock::now() + kLongest;
    std::size_t sent = 0;
    while (sent < count && !stop_ && std::chrono::steady_clock::now() < end) {
        const std::size_t at = sent % chunk.size();
        const std::size_t length = std::min(chunk.size() - at, count - sent);
        const ssize_t n = ::send(fd, chunk.data() + at, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // The send buffer is full: the wait for room is short, so stop_ and the time limit are
        // still checked.
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 20);
    }
    return sent == count;
}

// The start of the reply, then a zero byte a millisecond for a second.
bool ScriptedGateway::dribble(int fd, const std::vector<std::uint8_t>& start) {
    constexpr int kBytes = 1000;
    if (!sendAll(fd, start.data(), start.size()))
        return false;
    const std::uint8_t zero = 0;
    for (int i = 0; i < kBytes && !stop_; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (::send(fd, &zero, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN)
            return false;
    }
    return true;
}
