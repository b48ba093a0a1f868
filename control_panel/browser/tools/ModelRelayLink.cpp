/*
 * Serves the panel's link requests from a RelayModel. Single reads and probes go through readMany,
 * and both readMany and write ask unanswered first, so a closed or cut line never reaches the
 * model. Success returns 1; failure returns 0 and leaves the result code in the caller's count or
 * value.
 */
#include "ModelRelayLink.h"

#include "RelayModel.h"
#include "VKP417DLL.h"

#include <vector>

std::int32_t ModelRelayLink::open(const char16_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    open_ = true;
    return 1;
}

std::int32_t ModelRelayLink::unanswered(std::uint32_t address) const {
    // A closed line is reported ahead of a silent relay, whatever the address.
    if (!open_)
        return PanelLinkResult::portOrLine;
    if (cut_ || address != address_ || !relay_.responsive())
        return PanelLinkResult::noReply;
    return 0;
}

std::int32_t ModelRelayLink::readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                                     std::int32_t tries) {
    std::int32_t count = 1;
    const std::int32_t result = readMany(address, reg, &count, value, 1, tries);
    // readMany leaves its failure code in count, which is local here, so it has to be copied out
    // to the caller.
    if (result != 1)
        *value = count;
    return result;
}

std::int32_t ModelRelayLink::readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count,
                                      std::int32_t* values, std::int32_t capacity, std::int32_t) {
    std::int32_t failure = unanswered(address);
    // The incoming count is the number of registers wanted; outside 1 to capacity it is refused
    // before the model is read.
    if (failure == 0 && (*count < 1 || *count > capacity))
        failure = PanelLinkResult::portOrLine;
    std::vector<std::uint16_t> registers;
    if (failure == 0 && relay_.read(int(reg), *count, registers) != 0)
        failure = PanelLinkResult::exception;
    if (failure != 0) {
        *count = failure;
        return 0;
    }
    for (std::size_t i = 0; i < registers.size(); ++i)
        values[i] = registers[i];
    return 1;
}

std::int32_t ModelRelayLink::probe(std::uint32_t address, std::uint32_t reg, std::int32_t* value) {
    return readOne(address, reg, value, 1);
}

std::int32_t ModelRelayLink::write(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                                   std::int32_t) {
    std::int32_t failure = unanswered(address);
    // Only the low 16 bits reach the register: 65537 is written as 1.
    if (failure == 0 && relay_.write(int(reg), std::uint16_t(*value)) != 0)
        failure = PanelLinkResult::exception;
    if (failure != 0) {
        *value = failure;
        return 0;
    }
    return 1;
}
