#include "DeviceErrorTexts.h"

#include "DeviceIoStrings.h"
#include "tarvesk_io.h"

#include <array>
#include <cstring>
#include <string>

namespace {

using DeviceIoText::deviceErrors;
// The text for every code without its own.
constexpr std::size_t kUnknownError = deviceErrors.size() - 1;

// The texts hold ASCII and Russian letters only: one or two UTF-8 bytes a character.
std::string toCp1251(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        const char32_t letter = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (letter == U'Ё')
            out += '\xA8';
        else if (letter == U'ё')
            out += '\xB8';
        else
            out += static_cast<char>(0xC0 + (letter - U'А'));
    }
    return out;
}

const std::array<std::string, deviceErrors.size()>& textsCp1251() {
    static const std::array<std::string, deviceErrors.size()> texts = [] {
        std::array<std::string, deviceErrors.size()> converted;
        for (std::size_t i = 0; i < deviceErrors.size(); ++i)
            converted[i] = toCp1251(deviceErrors[i]);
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
