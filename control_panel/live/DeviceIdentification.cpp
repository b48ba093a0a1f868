/*
 * Reads the relay's version register and judges the answer against the supported range, both ends
 * included. A refusal has two texts: one for silence, one naming the version found and the range.
 */
#include "live/DeviceIdentification.h"

#include "PanelStrings.h"
#include "VKP417DLL.h"

bool DeviceIdentification::Result::accepted() const {
    return answered && version >= static_cast<std::int32_t>(dll_nVerMinor) &&
           version <= static_cast<std::int32_t>(dll_nVerMajor);
}

DeviceIdentification::Result DeviceIdentification::identify(IRegisterReader& registers, std::int32_t deviceAddress) {
    Result result;
    result.answered =
        registers.readRegister(static_cast<std::uint32_t>(deviceAddress), dll_nVerDevAdr, result.version, kTries);
    return result;
}

QString DeviceIdentification::refusalText(const Result& result) {
    // Silence comes first, because without an answer the version is no reading to quote.
    if (!result.answered)
        return PanelText::noDeviceLink;
    return PanelText::format(PanelText::unknownDeviceFormat, result.version, dll_nVerMinor, dll_nVerMajor) +
           PanelText::makerWebAddress + PanelText::unknownDeviceEnd;
}
