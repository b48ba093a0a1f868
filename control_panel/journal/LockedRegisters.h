#pragma once

#include "IRegisterReader.h"

#include <mutex>

// Reads through another reader while holding the panel's link lock around each single call.
class LockedRegisters : public IRegisterReader {
public:
    LockedRegisters(std::mutex& linkLock, IRegisterReader& link) : linkLock_(linkLock), link_(link) {}

    bool readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value, std::int32_t tries) override;
    bool readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                       std::int32_t tries) override;

private:
    std::mutex& linkLock_;
    IRegisterReader& link_;
};
