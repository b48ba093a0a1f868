#pragma once
// The check of the text in the value entry: characters, number, scale, the step of 5 of one setting per
// relay model, limits. Pure logic; the editor applies the verdict.

#include "DeviceLibraryContents.h"

#include <QString>

#include <cstdint>
#include <string_view>

struct EntryVerdict {
    enum class Kind { empty, rejected, accepted };
    Kind kind = Kind::empty;
    std::int32_t raw = 0; // the accepted raw value: the scaled number truncated toward zero
};

class ValueEntry {
public:
    // `shortName` is the device library's wLibNameShort.
    static EntryVerdict check(const QString& text, const ParameterRow& row, std::u16string_view shortName);

    // Digits, a sign in the first place only, one "." after at least one digit.
    static bool charactersAllowed(const QString& text);
};
