#pragma once
// The link library's one port of the process, through its exported C API: the panel's line. Stateless; every
// instance reaches the same port. Written out here, so that only a program that takes this line links the
// library: the live link itself does not.

#include "live/IRelayLink.h"

#include "VKP417DLL.h"

class ExportedLink : public IRelayLink {
public:
    // The one the panel's threads share.
    static ExportedLink& process() {
        static ExportedLink instance;
        return instance;
    }

    std::int32_t open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                      std::int32_t stopBits) override {
        return dll_comOpen(port, speed, dataBits, parity, stopBits);
    }
    void close() override { dll_comClose(); }
    bool isOpen() override { return dll_IsComOpen() == 1; }
    void cutShort() override { dll_comAbort(); }
    void setTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout) override {
        dll_SetTimeOuts(readTimeout, writeTimeout);
    }
    void setTraceHook(TraceHook hook) override { dll_SetTraceHook(hook); }
    void setRs485Mode(bool on) override { dll_SetRs485Mode(on ? 1 : 0); }
    std::int32_t readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) override {
        return dll_Function03(address, reg, value, tries);
    }
    std::int32_t readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count, std::int32_t* values,
                          std::int32_t capacity, std::int32_t tries) override {
        return dll_Function03_mult(address, reg, count, values, capacity, tries);
    }
    std::int32_t probe(std::uint32_t address, std::uint32_t reg, std::int32_t* value) override {
        return dll_Probe03(address, reg, value);
    }
    std::int32_t write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) override {
        return dll_Function06(address, reg, value, tries);
    }
};
