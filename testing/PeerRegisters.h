#pragma once
// The holding registers of a libmodbus peer (slave or server), shared between the test, which sets and reads
// them, and the peer's thread, which answers requests from them.

#include <cstdint>
#include <mutex>

typedef struct _modbus modbus_t;
typedef struct _modbus_mapping_t modbus_mapping_t;

class PeerRegisters {
public:
    explicit PeerRegisters(int count);
    ~PeerRegisters();
    PeerRegisters(const PeerRegisters&) = delete;
    PeerRegisters& operator=(const PeerRegisters&) = delete;

    bool valid() const { return mapping_ != nullptr; }
    void set(int reg, std::uint16_t value);
    std::uint16_t value(int reg) const;
    // libmodbus's answer to `request` through `context`, from the registers as they stand.
    int reply(modbus_t* context, const std::uint8_t* request, int length);

private:
    modbus_mapping_t* mapping_;
    mutable std::mutex mutex_;
};
