#pragma once

#include "PeerRegisters.h"
#include "VirtualSerialLine.h"

#include <atomic>
#include <cstdint>
#include <thread>

typedef struct _modbus modbus_t;

// A Modbus RTU slave from libmodbus, playing the device at the far end of a VirtualSerialLine. It serves
// every function libmodbus knows against its own holding-register map, on its own thread, so the code under
// test talks to a peer nobody here wrote. Do not start the line's own responder while this one runs.
class ModbusPeerSlave {
public:
    explicit ModbusPeerSlave(VirtualSerialLine& line, int slaveAddress = 1, int registerCount = 1024);
    ~ModbusPeerSlave();
    ModbusPeerSlave(const ModbusPeerSlave&) = delete;
    ModbusPeerSlave& operator=(const ModbusPeerSlave&) = delete;

    void setRegister(int reg, std::uint16_t value);
    std::uint16_t registerValue(int reg) const;
    // Requests answered so far.
    long served() const { return served_.load(); }

private:
    modbus_t* context_ = nullptr;
    PeerRegisters registers_;
    std::atomic<bool> stop_{false};
    std::atomic<long> served_{0};
    std::thread worker_;

    void serve();
};
