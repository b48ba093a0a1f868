#pragma once
// Password verifiers: Argon2id hashes of the password's UTF-16 text, as zero-terminated text that starts
// with the marker "$argon2id$". The field wPassword holds a verifier, never the password itself.

#include "settings/PanelSettings.h"

#include <QString>
#include <optional>

class PasswordVerifier {
public:
    static const QString marker;

    // A fresh verifier with a random salt; nullopt when the hashing could not get its memory.
    static std::optional<QString> make(const QString& password);

    // Whether the entered text is the password behind the field. An empty field matches only an empty
    // entry; a field that holds no verifier, or one whose hashing cost is above twice what make() writes,
    // matches nothing.
    static bool matches(const QString& entered, const PanelSettings::TextField& field);

    // Puts the verifier of a new password into wPassword; false (field unchanged) when it cannot be made.
    static bool store(PanelSettings& settings, const QString& password);

    // A record stored earlier may hold the password in plain text; it becomes its verifier in memory.
    static void replacePlainPassword(PanelSettings& settings);

    static bool isVerifier(const QString& text) { return text.startsWith(marker); }
};
