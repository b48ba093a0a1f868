#include "ModbusPeerSlave.h"

#include <modbus.h>
#include <stdexcept>

ModbusPeerSlave::ModbusPeerSlave(VirtualSerialLine& line, int slaveAddress, int registerCount) {
    // The context never opens the path: it is handed the pseudo-terminal's device end directly.
    context_ = modbus_new_rtu(line.devicePath().c_str(), 9600, 'N', 8, 1);
    mapping_ = modbus_mapping_new(0, 0, registerCount, 0);
    if (!context_ || !mapping_)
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
    modbus_mapping_free(mapping_);
}

void ModbusPeerSlave::setRegister(int reg, std::uint16_t value) {
    std::lock_guard lock(mutex_);
    mapping_->tab_registers[reg] = value;
}

std::uint16_t ModbusPeerSlave::registerValue(int reg) const {
    std::lock_guard lock(mutex_);
    return mapping_->tab_registers[reg];
}

void ModbusPeerSlave::serve() {
    std::uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop_) {
        int length = modbus_receive(context_, query);
        if (length <= 0)
            continue; // time-out, a frame for another slave, or a damaged frame
        std::lock_guard lock(mutex_);
        modbus_reply(context_, query, length, mapping_);
        ++served_;
    }
}
