// The exports of libVKP417DLL.so: one panel port, its transactions and the hooks of the host program.
#include "VKP417DLL.h"

#include "PanelLine.h"

namespace {

// Created on first use and never destroyed: unloading the library leaves the port as it is, and a thread
// that still calls in while the process ends never meets a destroyed port.
PanelLine& link() {
    static PanelLine* const instance = new PanelLine;
    return *instance;
}

} // namespace

extern "C" {

void* dll_hWnd = nullptr;

std::int32_t dll_comOpen(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                         std::int32_t stopBits) {
    return link().open(port, LineIndexes{speed, dataBits, parity, stopBits});
}

std::int32_t dll_comReOpen() { return link().port().reOpen(); }

std::int32_t dll_comClose() {
    link().close();
    return 1;
}

std::int32_t dll_IsComOpen() { return link().port().isOpen() ? 1 : 0; }

void dll_comAbort() { link().master().cutShort(); }

void dll_SetRs485Mode(std::int32_t on) { link().port().setRs485Mode(on != 0); }

std::int32_t dll_SetTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout) {
    link().port().setBudgets(readTimeout, writeTimeout);
    return 1;
}

std::int32_t dll_Function03(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) {
    return link().master().readOne(address, reg, value, tries);
}

std::int32_t dll_Probe03(std::uint32_t address, std::uint32_t reg, std::int32_t* value) {
    return link().master().probeOne(address, reg, value);
}

std::int32_t dll_Function03_mult(std::uint32_t address, std::uint32_t reg, std::int32_t* count, std::int32_t* values,
                                 std::int32_t capacity, std::int32_t tries) {
    return link().master().readMany(address, reg, count, values, capacity, tries);
}

std::int32_t dll_Function06(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) {
    return link().master().write(address, reg, value, tries);
}

void dll_SetMessageHook(dll_MessageHook hook) { link().box().setHook(hook); }

void dll_SetTraceHook(dll_TraceHook hook) { link().master().setTraceHook(hook); }

} // extern "C"
