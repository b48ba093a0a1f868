#pragma once
// The byte layout of an archive file. A 48-byte header: "DB", four zero bytes, the format version
// (16-bit big-endian, the low half of dll_nVerDll), two zero bytes, day, month and year (16-bit
// big-endian each), the alarm-field size 4 and the measurement-block size 184 (32-bit little-endian each),
// 24 zero bytes. Then 196-byte records without gaps: a zero byte, the link state, hour, minute and second
// (16-bit big-endian), the alarm mask (32-bit big-endian), 46 values (signed 32-bit little-endian).

#include "archive/ArchiveRecord.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

struct ArchiveDay {
    int day = 0;
    int month = 0;
    int year = 0;
};

class ArchiveFormat {
public:
    static constexpr int kHeaderSize = 48;
    static constexpr std::uint32_t kAlarmFieldSize = 4;
    static constexpr std::uint32_t kValueBlockSize = 4 * _tagSTRUCT_DATA::kValueCount;
    static constexpr int kRecordSize = 8 + kAlarmFieldSize + kValueBlockSize;
    static_assert(kRecordSize == 196);
    // The most records a file may hold: one a second for the longest day, 25 hours when summer time ends.
    // Readers refuse larger files; the writer starts a further file of the day when one is full.
    static constexpr qint64 kMaxRecords = 25 * 3600;
    static constexpr qint64 kMaxFileSize = kHeaderSize + kMaxRecords * kRecordSize;

    enum class HeaderVerdict { sound, damaged, otherVersion };

    // The version this program writes and reads.
    static std::uint16_t version();

    static QByteArray header(const ArchiveDay& day);
    static QByteArray record(const _tagSTRUCT_DATA& data);

    // Judges the start of a file: fewer than 48 bytes or no "DB" is damage; then the version decides.
    static HeaderVerdict judgeHeader(const QByteArray& bytes);
    // The day written into a header (bytes 10-15); bytes holds at least 16 bytes.
    static ArchiveDay day(const QByteArray& bytes);
    // Record length the header's two size fields give (low 16 bits each, plus 8).
    static int recordLength(const QByteArray& header);
    // Whole records in a file of size bytes: a trailing partial record does not count.
    static qint64 wholeRecords(qint64 size);
    // Decodes the record starting at bytes (kRecordSize bytes).
    static _tagSTRUCT_DATA parseRecord(const char* bytes);
    // The same into a record in place (a day's load decodes straight into its vector).
    static void parseRecord(const char* bytes, _tagSTRUCT_DATA& data);
};
