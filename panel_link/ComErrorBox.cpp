#include "ComErrorBox.h"

#include "DeviceOwner.h"
#include "PanelLinkStrings.h"
#include "SerialLine.h"

#include <cstdio>
#include <cstring>
#include <cuchar>
#include <optional>

namespace {

// Text in the process locale's multibyte encoding as UTF-16; an undecodable byte is kept as it is.
std::u16string decoded(const char* text) {
    std::u16string out;
    std::mbstate_t state{};
    const char* end = text + std::strlen(text);
    while (text < end) {
        char16_t unit = 0;
        std::size_t used = std::mbrtoc16(&unit, text, static_cast<std::size_t>(end - text), &state);
        if (used == static_cast<std::size_t>(-3)) { // second half of a surrogate pair, no input taken
            out += unit;
            continue;
        }
        if (used == 0 || used > static_cast<std::size_t>(end - text)) { // undecodable: keep the byte as is
            out += static_cast<char16_t>(static_cast<unsigned char>(*text++));
            state = {};
            continue;
        }
        out += unit;
        text += used;
    }
    return out;
}

} // namespace

std::u16string ComErrorBox::systemText(int errorCode) {
    char buffer[256];
    return decoded(::strerror_r(errorCode, buffer, sizeof buffer));
}

std::u16string ComErrorBox::accessAdvice(const std::string& path) {
    const std::optional<std::string> group = DeviceOwner::groupOf(path);
    if (!group)
        return {};
    const std::u16string name = decoded(group->c_str());
    return PanelLinkText::accessGroup + name + PanelLinkText::accessJoin + name + u' ' +
           decoded(DeviceOwner::currentUser().c_str()) + PanelLinkText::accessLogInAgain;
}

std::u16string ComErrorBox::text(std::u16string_view step, int errorCode, std::u16string_view advice) {
    std::u16string out(step);
    out += PanelLinkText::comErrorLine2;
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", errorCode);
    out.append(digits, digits + length);
    out += PanelLinkText::comErrorCodeSeparator;
    out += systemText(errorCode);
    out += advice;
    return out;
}

void ComErrorBox::show(std::u16string_view step, int errorCode, std::u16string_view advice) const {
    const std::u16string message = text(step, errorCode, advice);
    if (const Hook hook = hook_.load()) {
        hook(PanelLinkText::comErrorCaption, message.c_str());
        return;
    }
    std::fprintf(stderr, "%s: %s\n", SerialLine::toUtf8(PanelLinkText::comErrorCaption).c_str(),
                 SerialLine::toUtf8(message).c_str());
}
