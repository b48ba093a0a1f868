/*
 * Forwards each call of the link interface to the library's exported functions, changing no
 * arguments or result codes except in isOpen(). The object holds no state, so the port's state
 * lies wholly in the library and a close through one instance closes it for all.
 */
#include "live/ExportedLink.h"

#include "VKP417DLL.h"

ExportedLink& ExportedLink::process() {
    // Built on the first call; C++ makes this initialisation safe when several threads arrive
    // together.
    static ExportedLink instance;
    return instance;
}

std::int32_t ExportedLink::open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                                std::int32_t stopBits) {
    return dll_comOpen(port, speed, dataBits, parity, stopBits);
}

void ExportedLink::close() { dll_comClose(); }

// Only the exact result 1 counts as open.
bool ExportedLink::isOpen() { return dll_IsComOpen() == 1; }

void ExportedLink::cutShort() { dll_comAbort(); }

void ExportedLink::setTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout) {
    dll_SetTimeOuts(readTimeout, writeTimeout);
}

void ExportedLink::setTraceHook(TraceHook hook) { dll_SetTraceHook(hook); }

std::int32_t ExportedLink::readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) {
    return dll_Function03(address, reg, value, tries);
}

std::int32_t ExportedLink::readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count,
                                    std::int32_t* values, std::int32_t capacity, std::int32_t tries) {
    return dll_Function03_mult(address, reg, count, values, capacity, tries);
}

std::int32_t ExportedLink::write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) {
    return dll_Function06(address, reg, value, tries);
}
