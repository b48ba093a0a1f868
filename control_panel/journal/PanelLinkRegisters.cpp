/*
 * Turns the link library's reads into a plain success or failure: a result other than 1 is a
 * failure and leaves the caller's values untouched.
 */
#include "PanelLinkRegisters.h"

#include "VKP417DLL.h"

#include <algorithm>
#include <array>

bool PanelLinkRegisters::readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value,
                                      std::int32_t tries) {
    std::int32_t read = 0;
    if (dll_Function03(address, reg, &read, tries) != 1)
        return false;
    value = read;
    return true;
}

bool PanelLinkRegisters::readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                                       std::int32_t tries) {
    // The copy below takes values.size() numbers from the fixed buffer, so a longer span would run
    // past its end; 10 pass, 11 do not.
    if (values.size() > kBufferRegisters)
        return false;
    std::array<std::int32_t, kBufferRegisters> buffer{};
    auto count = static_cast<std::int32_t>(values.size());
    if (dll_Function03_mult(address, first, &count, buffer.data(), kBufferRegisters, tries) != 1)
        return false;
    std::copy_n(buffer.begin(), values.size(), values.begin());
    return true;
}
