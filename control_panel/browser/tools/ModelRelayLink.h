#pragma once
// The relay model itself as the panel's line, in the same process: each request is answered at once from
// the model's registers, as the relay at `address` answers it, without frames, port or wire time. While the
// line is cut no request is answered.

#include "live/IRelayLink.h"

#include <cstdint>

class RelayModel;

class ModelRelayLink : public IRelayLink {
public:
    ModelRelayLink(RelayModel& relay, std::uint32_t address) : relay_(relay), address_(address) {}

    void setCut(bool cut) { cut_ = cut; }

    std::int32_t open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                      std::int32_t stopBits) override;
    void close() override { open_ = false; }
    bool isOpen() override { return open_; }
    void cutShort() override {}
    void setTimeOuts(std::uint32_t, std::uint32_t) override {}
    void setTraceHook(TraceHook) override {}
    void setRs485Mode(bool) override {}

    std::int32_t readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                         std::int32_t tries) override;
    std::int32_t readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count, std::int32_t* values,
                          std::int32_t capacity, std::int32_t tries) override;
    std::int32_t probe(std::uint32_t address, std::uint32_t reg, std::int32_t* value) override;
    std::int32_t write(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                       std::int32_t tries) override;

private:
    RelayModel& relay_;
    std::uint32_t address_;
    bool open_ = true;
    bool cut_ = false;

    // The library's result code of a request to `address` that the relay cannot answer now, else 0.
    std::int32_t unanswered(std::uint32_t address) const;
};
