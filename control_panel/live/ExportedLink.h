#pragma once
// The link library's one port of the process, through its exported C API: the panel's line. Stateless; every
// instance reaches the same port.

#include "live/IRelayLink.h"

class ExportedLink : public IRelayLink {
public:
    // The one the panel's threads share.
    static ExportedLink& process();

    std::int32_t open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                      std::int32_t stopBits) override;
    void close() override;
    bool isOpen() override;
    void cutShort() override;
    void setTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout) override;
    void setTraceHook(TraceHook hook) override;
    std::int32_t readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) override;
    std::int32_t readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count, std::int32_t* values,
                          std::int32_t capacity, std::int32_t tries) override;
    std::int32_t write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) override;
};
