#pragma once

#include <cstdint>
#include <span>

// Holding-register reads of the panel link, each one call into the link library: what the relay's
// identification and the journal reader need of the link.
class IRegisterReader {
public:
    virtual ~IRegisterReader() = default;

    // One register (function 03). True when the relay answered; `value` then holds the register.
    virtual bool readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value, std::int32_t tries) = 0;

    // values.size() registers from `first` in one request. True when the relay answered.
    virtual bool readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                               std::int32_t tries) = 0;
};
