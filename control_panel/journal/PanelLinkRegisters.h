#pragma once

#include "IRegisterReader.h"

// The reads on the panel link library: dll_Function03 and dll_Function03_mult with a 10-register buffer.
class PanelLinkRegisters : public IRegisterReader {
public:
    static constexpr int kBufferRegisters = 10;

    bool readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value, std::int32_t tries) override;
    // More than kBufferRegisters at once is refused without a request.
    bool readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                       std::int32_t tries) override;
};
