/*
 * Runs a libmodbus TCP server on a loopback port, with a worker thread that serves one connection
 * at a time. The constructor listens before it starts the thread, so the port is known and clients
 * can connect at once. Both loops check stop_ between waits, so the destructor can join the thread
 * before it frees the context.
 */
#include "ModbusTcpPeerServer.h"

#include <modbus.h>

#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

ModbusTcpPeerServer::ModbusTcpPeerServer(int registerCount) : registers_(registerCount) {
    // Port 0 lets the system pick a free port; getsockname() below finds out which.
    context_ = modbus_new_tcp("127.0.0.1", 0);
    if (!context_ || !registers_.valid())
        throw std::runtime_error("cannot create the libmodbus server");
    listener_ = modbus_tcp_listen(context_, 1);
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the libmodbus server cannot listen");
    port_ = ntohs(address.sin_port);
    modbus_set_indication_timeout(context_, 0, 50000); // wake up regularly to notice the stop request
    worker_ = std::thread([this] { serve(); });
}

ModbusTcpPeerServer::~ModbusTcpPeerServer() {
    stop_ = true;
    worker_.join();
    ::close(listener_);
    modbus_free(context_);
}

std::u16string ModbusTcpPeerServer::portName() const {
    const std::string name = "tcp://127.0.0.1:" + std::to_string(port_);
    return std::u16string(name.begin(), name.end());
}

void ModbusTcpPeerServer::setRegister(int reg, std::uint16_t value) {
    registers_.set(reg, value);
}

std::uint16_t ModbusTcpPeerServer::registerValue(int reg) const {
    return registers_.value(reg);
}

void ModbusTcpPeerServer::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        int listener = listener_;
        const int fd = modbus_tcp_accept(context_, &listener);
        if (fd >= 0)
            serveConnection(fd);
    }
}

void ModbusTcpPeerServer::serveConnection(int fd) {
    std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
    while (!stop_) {
        const int length = modbus_receive(context_, query);
        // 50 ms without a request is no error: the client stays connected and the loop looks at
        // stop_ again.
        if (length == 0 || (length < 0 && errno == ETIMEDOUT))
            continue;
        if (length < 0)
            break; // the client has gone
        registers_.reply(context_, query, length);
    }
    // The context lets go of the descriptor before it is closed, so it keeps no number that the
    // system may reuse.
    modbus_set_socket(context_, -1);
    ::close(fd);
}
