#pragma once

#include "PeerRegisters.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

typedef struct _modbus modbus_t;

// A transparent serial server on 127.0.0.1 (a free port) with libmodbus's own RTU slave behind it: libmodbus's
// RTU backend is handed each accepted connection as its line, so RTU frames with their CRC pass over TCP as
// they would over the wire. One connection at a time, on its own thread, against a holding-register map.
// rtuMaster() gives libmodbus's own RTU master on a connection to it, the same way.
class RtuOverTcpPeerServer {
public:
    explicit RtuOverTcpPeerServer(int slaveAddress = 1, int registerCount = 1024);
    ~RtuOverTcpPeerServer();
    RtuOverTcpPeerServer(const RtuOverTcpPeerServer&) = delete;
    RtuOverTcpPeerServer& operator=(const RtuOverTcpPeerServer&) = delete;

    // "rtu+tcp://127.0.0.1:PORT"
    std::u16string portName() const;
    void setRegister(int reg, std::uint16_t value);
    std::uint16_t registerValue(int reg) const;
    // libmodbus's RTU master for `slaveAddress`, its line a new connection to this server; null when the
    // connection fails. Free it with freeRtuMaster().
    modbus_t* rtuMaster(int slaveAddress) const;
    static void freeRtuMaster(modbus_t* master);

private:
    modbus_t* slave_ = nullptr;
    PeerRegisters registers_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;

    void serve();
    void answerRequests(int connection);
};
