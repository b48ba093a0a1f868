/*
 * Accepts TCP connections on a worker thread and answers the RTU frames that arrive on them. A
 * single libmodbus context, slave_, lives as long as the server; answerRequests() points it at the
 * current connection and detaches it afterwards, while serve() opens and closes the descriptor.
 * The test's threads share the registers with the worker through PeerRegisters, and the destructor
 * ends the worker through stop_.
 */
#include "RtuOverTcpPeerServer.h"

#include <modbus.h>

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kWakeUpMs = 50; // how often the server's thread looks at the stop request

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// libmodbus's RTU backend on `fd` instead of a serial device: it reads, writes and selects on it as on a tty.
modbus_t* rtuContextOn(int fd, int slaveAddress) {
    // The context is never connected through modbus_connect(), so the device name and line
    // settings only satisfy the call; the descriptor set below carries the traffic.
    modbus_t* context = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    if (!context)
        return nullptr;
    modbus_set_slave(context, slaveAddress);
    modbus_set_socket(context, fd);
    return context;
}

} // namespace

RtuOverTcpPeerServer::RtuOverTcpPeerServer(int slaveAddress, int registerCount)
    : registers_(registerCount) {
    slave_ = rtuContextOn(-1, slaveAddress);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose; getsockname() below overwrites the address with the port it
    // took.
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (!slave_ || !registers_.valid() || listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the libmodbus RTU server cannot listen");
    port_ = ntohs(address.sin_port);
    // 50 ms is passed as 0 seconds and 50000 microseconds. Without this limit modbus_receive()
    // would wait for a request indefinitely and the worker would not see stop_.
    modbus_set_indication_timeout(slave_, 0, kWakeUpMs * 1000);
    // Started last, because serve() uses the listener and the context at once.
    worker_ = std::thread([this] { serve(); });
}

RtuOverTcpPeerServer::~RtuOverTcpPeerServer() {
    // The worker has to be joined before the listener is closed and the context freed, as it uses
    // both. When idle it notices the flag within about 50 ms.
    stop_ = true;
    worker_.join();
    ::close(listener_);
    modbus_free(slave_);
}

std::u16string RtuOverTcpPeerServer::portName() const {
    const std::string name = "rtu+tcp://127.0.0.1:" + std::to_string(port_);
    return std::u16string(name.begin(), name.end());
}

void RtuOverTcpPeerServer::setRegister(int reg, std::uint16_t value) {
    registers_.set(reg, value);
}

std::uint16_t RtuOverTcpPeerServer::registerValue(int reg) const {
    return registers_.value(reg);
}

// The connection can succeed while another client is being served, since the kernel queues it on
// the listener. Requests on it are answered only after that client has gone.
modbus_t* RtuOverTcpPeerServer::rtuMaster(int slaveAddress) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port_);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    modbus_t* master = rtuContextOn(fd, slaveAddress);
    if (!master)
        ::close(fd);
    return master;
}

void RtuOverTcpPeerServer::freeRtuMaster(modbus_t* master) {
    if (!master)
        return;
    ::close(modbus_get_socket(master));
    modbus_set_socket(master, -1); // modbus_free would not close it; modbus_close would reset a tty
    modbus_free(master);
}

void RtuOverTcpPeerServer::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // A time-out and an error both lead back to the check of stop_.
        if (::poll(&p, 1, kWakeUpMs) <= 0)
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        const int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Returns only when the client has gone or a stop is requested; until then further clients
        // wait in the listen queue.
        answerRequests(connection);
        ::close(connection);
    }
}

// Until the client goes: a read that finds the connection closed ends, a time-out only looks at the stop.
void RtuOverTcpPeerServer::answerRequests(int connection) {
    modbus_set_socket(slave_, connection);
    std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop_) {
        const int length = modbus_receive(slave_, request);
        // A time-out, a bad checksum or a frame for another slave keeps the connection open. Other
        // errors end it, such as ECONNRESET, which libmodbus reports when the client has closed.
        if (length < 0 && errno != ETIMEDOUT && errno != EMBBADCRC && errno != EMBBADSLAVE)
            break;
        // libmodbus returns 0 for a request addressed to another slave, which gets no answer, as
        // on a shared serial line.
        if (length <= 0)
            continue;
        registers_.reply(slave_, request, length);
    }
    // serve() closes the descriptor next, so the context must not keep a number that the system
    // may hand out again.
    modbus_set_socket(slave_, -1);
}
