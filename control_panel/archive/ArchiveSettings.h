#pragma once
// The stored archive settings, the binary value "pdb": seven 32-bit little-endian words.

#include <QByteArray>
#include <cstdint>
#include <optional>

struct ArchiveSettings {
    static constexpr int kRecordSize = 28;
    static constexpr int kGraphCount = 5;
    static constexpr std::uint32_t kMaxInterval = 86400;

    std::uint32_t nAutoRecord;          // 1: recording starts as soon as the writer starts
    std::uint32_t nInterval;            // seconds between records, 1 to 86400
    std::uint32_t crGraph[kGraphCount]; // graph colours, 0x00BBGGRR

    // Auto-record off, 1 s, the five graph colours.
    static ArchiveSettings defaults();

    QByteArray toBytes() const;
    // Exactly kRecordSize bytes, else nothing.
    static std::optional<ArchiveSettings> fromBytes(const QByteArray& bytes);

    // The interval the writer waits: the stored one brought into 1 to 86400 s, so that a damaged value
    // neither floods the archive nor stops it.
    std::uint32_t intervalSeconds() const;
};
