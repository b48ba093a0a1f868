#pragma once

#include "PeerRegisters.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

typedef struct _modbus modbus_t;

// libmodbus's own Modbus TCP server on 127.0.0.1 (a free port), serving one connection at a time against its
// holding-register map, on its own thread: the gateway end of a test that nobody here wrote.
class ModbusTcpPeerServer {
public:
    explicit ModbusTcpPeerServer(int registerCount = 1024);
    ~ModbusTcpPeerServer();
    ModbusTcpPeerServer(const ModbusTcpPeerServer&) = delete;
    ModbusTcpPeerServer& operator=(const ModbusTcpPeerServer&) = delete;

    int port() const { return port_; }
    // "tcp://127.0.0.1:PORT"
    std::u16string portName() const;
    void setRegister(int reg, std::uint16_t value);
    std::uint16_t registerValue(int reg) const;

private:
    modbus_t* context_ = nullptr;
    PeerRegisters registers_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;

    void serve();
    void serveConnection(int fd);
};
