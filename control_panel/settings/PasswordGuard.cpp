/*
 * Decides whether a guarded action may go on, calling the prompt just where the settings demand a
 * password.
 */
#include "settings/PasswordGuard.h"

#include "settings/PasswordVerifier.h"

bool PasswordGuard::asksAt(const PanelSettings& settings, PasswordPlace place) {
    const auto bit = askBit(place);
    // For Connect the bit is 1 << 4, or 16.
    return settings.bPassword != 0 && (settings.nAskPassword & bit) != 0;
}

bool PasswordGuard::allows(const PanelSettings& settings, PasswordPlace place, const Prompt& prompt) {
    if (!asksAt(settings, place))
        return true;
    const std::optional<QString> entered = prompt();
    return entered && PasswordVerifier::matches(*entered, settings.wPassword);
}
