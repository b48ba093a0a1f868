#pragma once
// The guard of the five protected actions: it asks for the password only where the settings say so.

#include "settings/PanelSettings.h"

#include <QString>
#include <functional>
#include <cstdint>
#include <optional>

// Bits of nAskPassword, one per guarded action.
enum class PasswordPlace : int {
    ProgramStart = 1,
    SettingsWindow = 2,
    DeviceParameters = 3,
    Connect = 4,
    Archive = 5,
};

// The place's bit in nAskPassword.
constexpr std::uint32_t askBit(PasswordPlace place) {
    return 1u << static_cast<int>(place);
}

class PasswordGuard {
public:
    // Asks the user for the password: the entered text, or nullopt when cancelled.
    using Prompt = std::function<std::optional<QString>()>;

    // Whether the action at the place may go on. A refusal is silent; the caller just does not act.
    static bool allows(const PanelSettings& settings, PasswordPlace place, const Prompt& prompt);

    static bool asksAt(const PanelSettings& settings, PasswordPlace place);
};
