#include "browser/RecordInterval.h"

#include "archive/ArchiveSettings.h"

#include <algorithm>

std::optional<std::uint32_t> RecordInterval::fromText(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    bool number = false;
    const qulonglong value = text.toULongLong(&number);
    // The edit takes digits only, so a text that is no number is one too long for any integer.
    if (!number)
        return ArchiveSettings::kMaxInterval;
    return std::uint32_t(std::clamp<qulonglong>(value, 1, ArchiveSettings::kMaxInterval));
}
