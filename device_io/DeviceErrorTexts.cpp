/*
 * Finds the text for a device error code and hands it out as a view or as a copy in the caller's
 * buffer. Both ways go through one table, converted to code page 1251 on first use and kept until
 * the program ends, so the views stay valid.
 */
#include "DeviceErrorTexts.h"

#include "Cp1251.h"
#include "DeviceIoStrings.h"
#include "tarvesk_io.h"

#include <array>
#include <cstring>
#include <string>

namespace {

using DeviceIoText::deviceErrors;
using DeviceIoText::firstGatewayError;
using DeviceIoText::gatewayErrors;
// The text for every code without its own.
constexpr std::size_t kUnknownError = deviceErrors.size() - 1;
constexpr std::size_t kTextCount = deviceErrors.size() + gatewayErrors.size();

// The device's texts, then the gateway's.
const std::array<std::string, kTextCount>& textsCp1251() {
    static const std::array<std::string, kTextCount> texts = [] {
        std::array<std::string, kTextCount> converted;
        for (std::size_t i = 0; i < deviceErrors.size(); ++i)
            converted[i] = Cp1251::fromUtf8(deviceErrors[i]);
        for (std::size_t i = 0; i < gatewayErrors.size(); ++i)
            converted[deviceErrors.size() + i] = Cp1251::fromUtf8(gatewayErrors[i]);
        return converted;
    }();
    return texts;
}

// With ten device texts, codes 0 to 8 give their own slots, 9 gives the unknown text in slot 9, 10
// and 11 give slots 10 and 11, and 12 falls back to 9.
std::size_t textIndex(std::uint32_t deviceError) {
    if (deviceError < kUnknownError)
        return deviceError;
    if (deviceError >= firstGatewayError && deviceError - firstGatewayError < gatewayErrors.size())
        return deviceErrors.size() + (deviceError - firstGatewayError);
    return kUnknownError;
}

} // namespace

std::string_view deviceErrorText(std::uint32_t deviceError) {
    return textsCp1251()[textIndex(deviceError)];
}

std::int32_t copyDeviceErrorText(std::uint32_t deviceError, char* buffer, std::int32_t size) {
    const std::string_view text = deviceErrorText(deviceError);
    // Equal sizes fail too, as the terminator needs a byte: the 11 characters of the text for 0
    // need a size of 12.
    if (!buffer || size <= 0 || text.size() >= static_cast<std::size_t>(size))
        return DeviceIoResult::bufferTooSmall;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    std::memcpy(buffer, text.data(), text.size());
    return DeviceIoResult::success;
}
