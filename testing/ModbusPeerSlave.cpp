#include "ModbusPeerSlave.h"

#include <modbus.h>
#include <stdexcept>

ModbusPeerSlave::ModbusPeerSlave(VirtualSerialLine& line, int slaveAddress, int registerCount)
    : registers_(registerCount) {
    // The context never opens the path: it is handed the pseudo-terminal's device end directly.
    context_ = modbus_new_rtu(line.devicePath().c_str(), 9600, 'N', 8, 1);
    if (!context_ || !registers_.valid())
        throw std::runtime_error("cannot create the libmodbus slave");
    modbus_set_slave(context_, slaveAddress);
    modbus_set_socket(context_, line.deviceFd());
    modbus_set_indication_timeout(context_, 0, 50000); // wake up regularly to notice the stop request
    worker_ = std::thread([this] { serve(); });
}

ModbusPeerSlave::~ModbusPeerSlave() {
    stop_ = true;
    worker_.join();
    modbus_set_socket(context_, -1); // the line owns the descriptor
    modbus_free(context_);
}

void ModbusPeerSlave::setRegister(int reg, std::uint16_t value) {
    registers_.set(reg, value);
}

std::uint16_t ModbusPeerSlave::registerValue(int reg) const {
    return registers_.value(reg);
}

void ModbusPeerSlave::serve() {
    std::uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop_) {
        int length = modbus_receive(context_, query);
        if (length <= 0)
            continue; // time-out, a frame for another slave, or a damaged frame
        registers_.reply(context_, query, length);
        ++served_;
    }
}
