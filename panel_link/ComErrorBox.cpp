/*
 * Builds the message for a failed step on the serial port and shows it through a hook if one is
 * set, otherwise on stderr. The overloads that take a description do the work; the shorter ones
 * fetch the system's text for the error code and pass it on. System texts, group and user names
 * arrive in the encoding of the locale and go through fromLocale to become UTF-16.
 */
#include "ComErrorBox.h"

#include "DeviceOwner.h"
#include "PanelLinkStrings.h"
#include "SerialLine.h"

#include <cstdio>
#include <cstring>
#include <cuchar>
#include <optional>

std::u16string ComErrorBox::systemText(int errorCode) {
    char buffer[256];
    // This form of strerror_r returns the text and may leave the buffer unused, so the returned
    // pointer is what counts. The text is copied before the buffer goes out of scope.
    return fromLocale(::strerror_r(errorCode, buffer, sizeof buffer));
}

std::u16string ComErrorBox::fromLocale(const std::string& localeText) {
    const char* text = localeText.c_str();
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
        // The error values -1 and -2 are huge as size_t, so the comparison with the bytes left
        // catches both. Taking one byte keeps the loop moving, and the state is cleared because it
        // is unspecified after an error. The cast to unsigned char turns a byte E9 into U+00E9
        // instead of U+FFE9.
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

std::u16string ComErrorBox::accessAdvice(const std::string& path) {
    const std::optional<std::string> group = DeviceOwner::groupOf(path);
    // Without a group there is nothing to advise, and the caller gets an empty string.
    if (!group)
        return {};
    const std::u16string name = fromLocale(*group);
    return PanelLinkText::accessGroup + name + PanelLinkText::accessJoin + name + u' ' +
           fromLocale(DeviceOwner::currentUser()) + PanelLinkText::accessLogInAgain;
}

std::u16string ComErrorBox::text(std::u16string_view step, int errorCode) {
    return text(step, errorCode, systemText(errorCode));
}

std::u16string ComErrorBox::text(std::u16string_view step, int errorCode, std::u16string_view description) {
    std::u16string out(step);
    out += PanelLinkText::comErrorLine2;
    char digits[16];
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    const int length = std::snprintf(digits, sizeof digits, "%d", errorCode);
    out.append(digits, digits + length);
    out += PanelLinkText::comErrorCodeSeparator;
    out += description;
    return out;
}

void ComErrorBox::show(std::u16string_view step, int errorCode) const {
    show(step, errorCode, systemText(errorCode));
}

void ComErrorBox::show(std::u16string_view step, int errorCode, std::u16string_view description) const {
    const std::u16string message = text(step, errorCode, description);
    // Loaded once into a local, so the pointer tested is the one called even if the hook is
    // changed meanwhile. The text passed to it lives only until this method returns, so a hook
    // that needs it longer has to copy it.
    if (const Hook hook = hook_.load()) {
        hook(PanelLinkText::comErrorCaption, message.c_str());
        return;
    }
    std::fprintf(stderr, "%s: %s\n", SerialLine::toUtf8(PanelLinkText::comErrorCaption).c_str(),
                 SerialLine::toUtf8(message).c_str());
}
