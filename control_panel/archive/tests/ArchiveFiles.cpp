/*
 * Builds the files and records that the archive tests work on, and reads them back for comparison.
 * Record makers such as sample() and motorRecording() feed file(), which puts a header in front of
 * the encoded records, and write() stores the bytes. Contents are derived from the arguments
 * alone, so a test can rebuild an expected record instead of keeping it. The tests share one
 * archive folder on disk, which freshFolder() empties, so two of them must not run in it at the
 * same time.
 */
#include "ArchiveFiles.h"

#include "platform/PanelFolders.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivefiles {

QString freshFolder() {
    const QString folder = PanelFolders::archiveFolder();
    // The result is not checked, as the folder may not exist yet; the creation below is what must
    // succeed.
    QDir(folder).removeRecursively();
    EXPECT_TRUE(PanelFolders::create(folder));
    return folder;
}

_tagSTRUCT_DATA sample(int seed) {
    _tagSTRUCT_DATA record;
    record.nLink = seed % 2;
    record.nHour = std::uint16_t(seed % 24);
    record.nMinute = std::uint16_t(seed * 7 % 60);
    record.nSecond = std::uint16_t(seed * 13 % 60);
    // The shift binds tighter than the exclusive or: seed 1 gives 0x80000001 ^ 0x10 = 0x80000011.
    record.nAlarmMask = 0x80000001u ^ std::uint32_t(seed) << 4;
    // Every third value is negative and too large for 16 bits, so a narrowed or unsigned field
    // shows up: seed 1 gives -68000, 2001, 2002, -67997.
    for (int i = 0; i < _tagSTRUCT_DATA::kValueCount; ++i)
        record.nValue[i] = (seed + 1) * 1000 + i - (i % 3 == 0 ? 70000 : 0);
    return record;
}

QByteArray file(const ArchiveDay& day, const std::vector<_tagSTRUCT_DATA>& records) {
    QByteArray bytes = ArchiveFormat::header(day);
    for (const _tagSTRUCT_DATA& record : records)
        bytes += ArchiveFormat::record(record);
    return bytes;
}

void write(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    // A failed ASSERT leaves only this function; the calling test runs on, though it is marked as
    // failed.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(out.write(bytes), bytes.size());
}

QByteArray read(const QString& path) {
    QFile in(path);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    return in.readAll();
}

QStringList names(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

OddFiles makeOddFiles(const QString& folder) {
    const OddFiles odd;
    // The encoded name is a temporary that lives until the end of the full expression, long enough
    // for constData() inside each system call.
    const auto at = [&folder](const QString& name) { return QFile::encodeName(folder + '/' + name); };
    EXPECT_EQ(::mkfifo(at(odd.fifo).constData(), 0644), 0);
    EXPECT_EQ(::symlink(at(odd.fifo).constData(), at(odd.fifoLink).constData()), 0);
    EXPECT_EQ(::symlink("/dev/zero", at(odd.zero).constData()), 0);
    EXPECT_TRUE(QDir(folder).mkdir(odd.folder));
    write(folder + '/' + odd.huge, file({5, 3, 2024}, {sample(1)}));
    // Must follow the write: it stretches the file with a hole, so the sound header and record
    // stay in front while almost no disk space is used.
    EXPECT_EQ(::truncate(at(odd.huge).constData(), OddFiles::kHugeSize), 0);
    return odd;
}

std::vector<_tagSTRUCT_DATA> motorRecording(int firstSecond, const std::vector<MotorPhase>& phases) {
    std::vector<_tagSTRUCT_DATA> records;
    for (const MotorPhase& phase : phases) {
        for (int i = 0; i < phase.records; ++i) {
            // The count of records so far is the clock, running on across phases: from 86399 the
            // second record falls on 00:00:00.
            const int second = (firstSecond + int(records.size())) % (24 * 3600);
            _tagSTRUCT_DATA record{};
            record.nLink = phase.link;
            record.nHour = std::uint16_t(second / 3600);
            record.nMinute = std::uint16_t(second / 60 % 60);
            record.nSecond = std::uint16_t(second % 60);
            // The full current moves by record number: record 0 has it in value 0, record 1 in
            // value 1, record 3 in value 0 again. The halves are whole numbers, so 5 gives 2.
            for (int p = 0; p < 3; ++p)
                record.nValue[p] = int(records.size()) % 3 == p ? phase.current : phase.current / 2;
            record.nValue[10] = phase.startCurrent;
            record.nValue[12] = phase.startTime;
            record.nValue[30] = phase.heating;
            records.push_back(record);
        }
    }
    return records;
}

bool equal(const _tagSTRUCT_DATA& a, const _tagSTRUCT_DATA& b) {
    return a.nLink == b.nLink && a.nHour == b.nHour && a.nMinute == b.nMinute && a.nSecond == b.nSecond &&
           a.nAlarmMask == b.nAlarmMask &&
           std::equal(std::begin(a.nValue), std::end(a.nValue), std::begin(b.nValue));
}

} // namespace archivefiles
