/*
 * Checks the archive's binary layout in both directions: headers and records built from known
 * values are compared with literal bytes, and built bytes are parsed or judged again. A file is a
 * 48-byte header followed by 196-byte records. Both mix big-endian and little-endian fields, so
 * raw bytes are compared as well as round trips, which would still pass if writer and reader made
 * the same mistake.
 */
#include "archive/ArchiveFormat.h"
#include "ArchiveFiles.h"
#include "VKP417DLL.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

TEST(ArchiveFormat, HeaderIsByteForByteTheDocumentedLayout) {
    const QByteArray header = ArchiveFormat::header({5, 3, 2024});
    ASSERT_EQ(header.size(), 48);
    // The version (000e is 14), day, month and year are big-endian, the last two words
    // little-endian. b8 is 184, the size of the 46 values; the 12 bytes before them make up the
    // 196 that recordLength returns.
    EXPECT_EQ(header.left(24), hex("4442 00000000 000e 0000 0005 0003 07e8 04000000 b8000000"));
    EXPECT_EQ(header.mid(24), QByteArray(24, '\0'));
    EXPECT_EQ(ArchiveFormat::version(), dll_nVerDll & 0xFFFF);
}

TEST(ArchiveFormat, RecordHasBigEndianTimeAndMaskAndLittleEndianValues) {
    _tagSTRUCT_DATA record{};
    record.nLink = 1;
    record.nHour = 23;
    record.nMinute = 59;
    record.nSecond = 58;
    record.nAlarmMask = 0x80020001;
    record.nValue[0] = 123;
    // A negative value is stored in two's complement, low byte first: -80 becomes b0 ff ff ff at
    // offset 12 + 28 * 4 = 124.
    record.nValue[28] = -80;
    record.nValue[45] = 0x01020304;
    const QByteArray bytes = ArchiveFormat::record(record);
    ASSERT_EQ(bytes.size(), 196);
    EXPECT_EQ(bytes.left(12), hex("0001 0017 003b 003a 80020001"));
    EXPECT_EQ(bytes.mid(12, 4), hex("7b000000"));
    EXPECT_EQ(bytes.mid(12 + 28 * 4, 4), hex("b0ffffff"));
    EXPECT_EQ(bytes.mid(192, 4), hex("04030201"));
}

TEST(ArchiveFormat, RecordsRoundTrip) {
    for (int seed : {0, 1, 17, 23, 1000}) {
        SCOPED_TRACE(seed);
        const _tagSTRUCT_DATA record = archivefiles::sample(seed);
        EXPECT_TRUE(archivefiles::equal(ArchiveFormat::parseRecord(ArchiveFormat::record(record).constData()),
                                        record));
    }
}

TEST(ArchiveFormat, LinkStateIsTheLowByteOfTheFlag) {
    _tagSTRUCT_DATA record{};
    // Only the 01 in the low byte survives parsing; the 1 above it is dropped.
    record.nLink = 0x101;
    EXPECT_EQ(ArchiveFormat::parseRecord(ArchiveFormat::record(record).constData()).nLink, 1);
}

TEST(ArchiveFormat, HeaderJudgement) {
    struct Case {
        const char* what;
        QByteArray bytes;
        ArchiveFormat::HeaderVerdict verdict;
    };
    const QByteArray good = ArchiveFormat::header({1, 1, 2025});
    QByteArray otherVersion = good;
    otherVersion[7] = 13;
    QByteArray noMark = good;
    noMark[1] = 'b';
    const Case cases[] = {
        {"sound", good, ArchiveFormat::HeaderVerdict::sound},
        {"47 bytes", good.left(47), ArchiveFormat::HeaderVerdict::damaged},
        {"empty", QByteArray(), ArchiveFormat::HeaderVerdict::damaged},
        {"no DB", noMark, ArchiveFormat::HeaderVerdict::damaged},
        {"version 13", otherVersion, ArchiveFormat::HeaderVerdict::otherVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ArchiveFormat::judgeHeader(c.bytes), c.verdict);
    }
    const ArchiveDay day = ArchiveFormat::day(good);
    EXPECT_EQ(day.day, 1);
    EXPECT_EQ(day.month, 1);
    EXPECT_EQ(day.year, 2025);
    EXPECT_EQ(ArchiveFormat::recordLength(good), 196);
}

} // namespace
