/*
 * Forwards both kinds of read to the wrapped reader under the link lock. The mutex is not
 * recursive, so a thread that already holds it must not call these methods.
 */
#include "LockedRegisters.h"

bool LockedRegisters::readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value,
                                   std::int32_t tries) {
    const std::lock_guard lock(linkLock_);
    return link_.readRegister(address, reg, value, tries);
}

bool LockedRegisters::readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                                    std::int32_t tries) {
    const std::lock_guard lock(linkLock_);
    return link_.readRegisters(address, first, values, tries);
}
