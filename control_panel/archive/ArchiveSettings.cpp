/*
 * Converts the archive settings between the struct and their stored bytes by treating the struct
 * as an array of 32-bit words.
 */
#include "archive/ArchiveSettings.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

// Seven words of 4 bytes without padding make 28, which both conversions rely on.
static_assert(sizeof(ArchiveSettings) == ArchiveSettings::kRecordSize);

ArchiveSettings ArchiveSettings::defaults() {
    return {0, 1, {0x43B251, 0x3034DC, 0x30AFE3, 0xEBE743, 0x393A6F}};
}

QByteArray ArchiveSettings::toBytes() const {
    QByteArray bytes(kRecordSize, '\0');
    qToLittleEndian<std::uint32_t>(this, kRecordSize / 4, bytes.data());
    return bytes;
}

std::optional<ArchiveSettings> ArchiveSettings::fromBytes(const QByteArray& bytes) {
    if (bytes.size() != kRecordSize)
        return std::nullopt;
    ArchiveSettings settings;
    qFromLittleEndian<std::uint32_t>(bytes.constData(), kRecordSize / 4, &settings);
    return settings;
}

std::uint32_t ArchiveSettings::intervalSeconds() const {
    // 0 becomes 1 and 100000 becomes 86400.
    return std::clamp<std::uint32_t>(nInterval, 1, kMaxInterval);
}
