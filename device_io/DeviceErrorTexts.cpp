#include "DeviceErrorTexts.h"

#include "Cp1251.h"
#include "DeviceIoStrings.h"
#include "tarvesk_io.h"

#include <array>
#include <cstring>
#include <string>

namespace {

using DeviceIoText::deviceErrors;
// The text for every code without its own.
constexpr std::size_t kUnknownError = deviceErrors.size() - 1;

const std::array<std::string, deviceErrors.size()>& textsCp1251() {
    static const std::array<std::string, deviceErrors.size()> texts = [] {
        std::array<std::string, deviceErrors.size()> converted;
        for (std::size_t i = 0; i < deviceErrors.size(); ++i)
            converted[i] = Cp1251::fromUtf8(deviceErrors[i]);
        return converted;
    }();
    return texts;
}

} // namespace

std::string_view deviceErrorText(std::uint32_t deviceError) {
    return textsCp1251()[deviceError < kUnknownError ? deviceError : kUnknownError];
}

std::int32_t copyDeviceErrorText(std::uint32_t deviceError, char* buffer, std::int32_t size) {
    const std::string_view text = deviceErrorText(deviceError);
    if (!buffer || size <= 0 || text.size() >= static_cast<std::size_t>(size))
        return DeviceIoResult::bufferTooSmall;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    std::memcpy(buffer, text.data(), text.size());
    return DeviceIoResult::success;
}
