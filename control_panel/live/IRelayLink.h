#pragma once
// One serial line to the relays as the panel's Modbus master serves it: the port and its transactions. Calls
// return 1 or the link's result code (PanelLinkResult in VKP417DLL.h). An implementation serves one caller at
// a time and has no lock of its own: LockedLink makes every call under the line's linkLock, except cutShort().

#include <cstdint>

class IRelayLink {
public:
    // Called at the end of every attempt: request, reply bytes collected, 1 or the attempt's result code.
    using TraceHook = void (*)(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t* reply,
                               std::int32_t replyLength, std::int32_t code);

    virtual ~IRelayLink() = default;

    // Closes any open port first; the indexes are those of the panel's settings record.
    virtual std::int32_t open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                              std::int32_t stopBits) = 0;
    virtual void close() = 0;
    virtual bool isOpen() = 0;
    // Ends the request in progress on another thread within one wait step and fails later ones before they
    // send, until the port is closed or opened again.
    virtual void cutShort() = 0;
    virtual void setTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout) = 0;
    virtual void setTraceHook(TraceHook hook) = 0;

    virtual std::int32_t readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                                 std::int32_t tries) = 0;
    virtual std::int32_t readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count,
                                  std::int32_t* values, std::int32_t capacity, std::int32_t tries) = 0;
    virtual std::int32_t write(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                               std::int32_t tries) = 0;
};
