/*
 * Guards a libmodbus register mapping with one mutex, so that a test's access and a whole reply on
 * the peer's thread never overlap.
 */
#include "PeerRegisters.h"

#include <modbus.h>

// Only holding registers are allocated, numbered 0 to count - 1; a failed allocation leaves null,
// which valid() reports.
PeerRegisters::PeerRegisters(int count) : mapping_(modbus_mapping_new(0, 0, count, 0)) {}

PeerRegisters::~PeerRegisters() { modbus_mapping_free(mapping_); }

void PeerRegisters::set(int reg, std::uint16_t value) {
    std::lock_guard lock(mutex_);
    mapping_->tab_registers[reg] = value;
}

std::uint16_t PeerRegisters::value(int reg) const {
    std::lock_guard lock(mutex_);
    return mapping_->tab_registers[reg];
}

int PeerRegisters::reply(modbus_t* context, const std::uint8_t* request, int length) {
    std::lock_guard lock(mutex_);
    return modbus_reply(context, request, length, mapping_);
}
