/*
 * Checks how the archive folder is listed, loaded and cleaned up, using real files in a folder
 * that the fixture empties before each test. The listing judges a file by its header, size and end
 * records, while the load returns whole records or none, so several tests run both on the same
 * file and compare the two verdicts. Damaged content is made by changing single bytes of a sound
 * file or by cutting and joining records. The removal tests also look at the disk afterwards,
 * because a refusal counts only if the file is still there.
 */
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveCheck.h"
#include "archive/ArchiveFileName.h"
#include "ArchiveFiles.h"
#include "FifoRelease.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using archivefiles::file;
using archivefiles::sample;

using archivefiles::ArchiveFolderTest;

// A header without records is a valid archive: both verdicts are sound, and with no first record
// to take a time from, the listing shows 00:00:00.
TEST_F(ArchiveFolderTest, HeaderOnlyFileIsListedAtMidnightAndLoadsNoRecord) {
    archivefiles::write(path("05032024.db"), ArchiveFormat::header({5, 3, 2024}));
    const auto entries = ArchiveFolder::list(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fileName, "05032024.db");
    EXPECT_EQ(entries[0].verdict, ArchiveFormat::HeaderVerdict::sound);
    EXPECT_EQ(entries[0].day.day, 5);
    EXPECT_EQ(entries[0].day.month, 3);
    EXPECT_EQ(entries[0].day.year, 2024);
    EXPECT_EQ(entries[0].hour + entries[0].minute + entries[0].second, 0);
    EXPECT_EQ(entries[0].records, 0);

    const ArchiveLoad loaded = ArchiveFolder::load(path("05032024.db"));
    EXPECT_EQ(loaded.verdict, ArchiveLoad::Verdict::sound);
    EXPECT_TRUE(loaded.records.empty());
}

// The load keeps the whole records; the listing marks the file, which check refuses.
TEST_F(ArchiveFolderTest, TrailingPartialRecordIsIgnoredByTheLoadAndMarkedByTheListing) {
    const std::vector<_tagSTRUCT_DATA> records{sample(8), sample(9), sample(10)};
    // The 100 extra bytes are fewer than the 196 of a record, so they can't count as a fourth one.
    // The file is 48 + 3 * 196 + 100 = 736 bytes long.
    archivefiles::write(path("06032024.db"), file({6, 3, 2024}, records) + QByteArray(100, '\x7f'));
    const ArchiveLoad loaded = ArchiveFolder::load(path("06032024.db"));
    ASSERT_EQ(loaded.verdict, ArchiveLoad::Verdict::sound);
    ASSERT_EQ(loaded.records.size(), 3u);
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(archivefiles::equal(loaded.records[i], records[i]));
    }
    EXPECT_EQ(loaded.day.day, 6);
    const auto entries = ArchiveFolder::list(folder);
    ASSERT_EQ(entries.size(), 1u);
    // The same file is sound for the load and damaged for the listing; a caller must not take one
    // verdict for the other.
    EXPECT_EQ(entries[0].verdict, ArchiveFormat::HeaderVerdict::damaged);
}

TEST_F(ArchiveFolderTest, ListingShowsTheFirstRecordsTimeAndTheRecordCount) {
    // sample(8) is stamped 08:56:44 (8 * 7 = 56, 8 * 13 % 60 = 44), so a listing that took its
    // time from a later record, or left it at zero, would fail.
    const std::vector<_tagSTRUCT_DATA> records{sample(8), sample(9), sample(10)};
    archivefiles::write(path("06032024.db"), file({6, 3, 2024}, records));
    const auto entries = ArchiveFolder::list(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].verdict, ArchiveFormat::HeaderVerdict::sound);
    EXPECT_EQ(entries[0].records, 3);
    EXPECT_EQ(entries[0].hour, records[0].nHour);
    EXPECT_EQ(entries[0].minute, records[0].nMinute);
    EXPECT_EQ(entries[0].second, records[0].nSecond);
}

// What the listing can see without reading the whole file: the header as check judges it, the size and
// the first and last records. A file check refuses for any of these is listed as damaged.
TEST_F(ArchiveFolderTest, ListingMarksFilesThatCheckRefusesByHeaderSizeOrEndRecords) {
    const std::vector<_tagSTRUCT_DATA> three{sample(1), sample(2), sample(3)};
    const QByteArray sound = file({6, 3, 2024}, three);
    // Works on a copy, so each case differs from the sound file in exactly one byte and keeps its
    // length of 48 + 3 * 196 = 636.
    const auto changed = [&sound](int offset, char byte) {
        QByteArray bytes = sound;
        bytes[offset] = byte;
        return bytes;
    };
    // A recording that hit a full disk on the old writer: a piece of a record, then whole records after it.
    const QByteArray outOfStep = file({6, 3, 2024}, {sample(1)}) +
                                 ArchiveFormat::record(sample(2)).left(108) +
                                 ArchiveFormat::record(sample(3)) + ArchiveFormat::record(sample(4)) +
                                 ArchiveFormat::record(sample(5)).left(196 - 108);
    struct Case {
        const char* name;
        QByteArray bytes;
        ArchiveFormat::HeaderVerdict listed;
    };
    // Offset 49 lies in the first record and 443 in the third, the two that the listing reads. The
    // pieces of step.db add up to 196 + 108 + 196 + 196 + 88 = 784 bytes, exactly four records, so
    // its size gives nothing away and its first record is whole. Its last slot, however, starts 88
    // bytes into sample(4) and ends with the beginning of sample(5), which is how the listing can
    // notice the shift.
    const Case cases[] = {
        {"sound.db", sound, ArchiveFormat::HeaderVerdict::sound},
        {"torn.db", sound + QByteArray(1, '\0'), ArchiveFormat::HeaderVerdict::damaged},
        {"length.db", changed(16, 5), ArchiveFormat::HeaderVerdict::damaged},
        {"date.db", changed(13, 13), ArchiveFormat::HeaderVerdict::damaged},
        {"first.db", changed(48 + 1, 7), ArchiveFormat::HeaderVerdict::damaged},
        {"last.db", changed(48 + 2 * 196 + 3, 30), ArchiveFormat::HeaderVerdict::damaged},
        {"step.db", outOfStep, ArchiveFormat::HeaderVerdict::damaged},
    };
    for (const Case& c : cases)
        archivefiles::write(path(c.name), c.bytes);
    const auto entries = ArchiveFolder::list(folder);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looked up by name, so the order of the cases need not match the order of the listing.
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&c](const ArchiveListing& e) { return e.fileName == c.name; });
        ASSERT_NE(entry, entries.end());
        EXPECT_EQ(entry->verdict, c.listed);
        // The full check must agree with the listing on each of these files: no problems exactly
        // where the verdict is sound. Damage in a middle record is left out, as the listing
        // doesn't read it.
        EXPECT_EQ(ArchiveCheck::problems(path(c.name)).isEmpty(),
                  c.listed == ArchiveFormat::HeaderVerdict::sound);
    }
}

// A FIFO, a link to a device, a folder and a sparse file of 100 GiB named "*.db": the listing and the load
// neither wait nor read them; the huge file is listed as damaged, the others not at all.
TEST_F(ArchiveFolderTest, OnlyRegularFilesOfAtMostADayAreRead) {
    const archivefiles::OddFiles odd = archivefiles::makeOddFiles(folder);
    archivefiles::write(path("01012024.db"), file({1, 1, 2024}, {sample(1)}));
    // The relative target is resolved from the link's own folder, so the link leads to the sound
    // file beside it. Links as such are accepted; what counts is the kind of file they lead to.
    ASSERT_EQ(::symlink("01012024.db", QFile::encodeName(path("link.db")).constData()), 0);
    // Set up before the first listing and asked only after the last load, so a wait on the FIFO in
    // either of them is noticed.
    FifoRelease release(path(odd.fifo));

    const auto entries = ArchiveFolder::list(folder);
    QStringList listed;
    for (const ArchiveListing& entry : entries)
        listed << entry.fileName +
                      (entry.verdict == ArchiveFormat::HeaderVerdict::sound ? " sound" : " damaged");
    // The expected list is in name order. It leaves out the FIFO, both odd links and the folder,
    // but keeps the huge file, which is a regular one and therefore shown, as damaged.
    EXPECT_EQ(listed, QStringList({"01012024.db sound", odd.huge + " damaged", "link.db sound"}));

    struct Case {
        QString name;
        ArchiveLoad::Verdict verdict;
    };
    // Whatever is not a regular file ends as cannotOpen. The huge file can be opened but is
    // refused for its size, although its first record is sound, and gives no records.
    const Case cases[] = {
        {odd.fifo, ArchiveLoad::Verdict::cannotOpen}, {odd.fifoLink, ArchiveLoad::Verdict::cannotOpen},
        {odd.zero, ArchiveLoad::Verdict::cannotOpen}, {odd.folder, ArchiveLoad::Verdict::cannotOpen},
        {odd.huge, ArchiveLoad::Verdict::damaged},    {"link.db", ArchiveLoad::Verdict::sound}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ArchiveLoad loaded = ArchiveFolder::load(path(c.name));
        EXPECT_EQ(loaded.verdict, c.verdict);
        EXPECT_EQ(loaded.records.size(), c.verdict == ArchiveLoad::Verdict::sound ? 1u : 0u);
    }
    EXPECT_FALSE(release.finish()) << "a reader waited on the FIFO";
}

TEST_F(ArchiveFolderTest, DamagedAndOtherVersionFilesAreJudgedNotLoaded) {
    // Both variants start from a sound file and change one header byte, so nothing but that byte
    // can be the reason for the verdict.
    QByteArray otherVersion = file({1, 2, 2024}, {sample(1)});
    otherVersion[7] = 15;
    QByteArray wrongSizes = file({1, 2, 2024}, {sample(1)});
    wrongSizes[20] = 100;
    struct Case {
        const char* name;
        QByteArray bytes;
        ArchiveFormat::HeaderVerdict listed;
    };
    // The first case is shorter than the 48-byte header, the second has the right length but no
    // valid content. The names run from a to d because the loop below matches entries to cases by
    // position and so relies on the listing being sorted by name.
    const Case cases[] = {
        {"a.db", QByteArray("DB"), ArchiveFormat::HeaderVerdict::damaged},
        {"b.db", QByteArray(48, 'x'), ArchiveFormat::HeaderVerdict::damaged},
        {"c.db", otherVersion, ArchiveFormat::HeaderVerdict::otherVersion},
        {"d.db", wrongSizes, ArchiveFormat::HeaderVerdict::damaged},
    };
    for (const Case& c : cases)
        archivefiles::write(path(c.name), c.bytes);
    const auto entries = ArchiveFolder::list(folder);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(entries[i].fileName, cases[i].name);
        EXPECT_EQ(entries[i].verdict, cases[i].listed);
        const ArchiveLoad loaded = ArchiveFolder::load(path(cases[i].name));
        // The load has no separate verdict for another version: c.db is listed as otherVersion but
        // loads as damaged, so only the listing can tell the user which it is.
        EXPECT_EQ(loaded.verdict, ArchiveLoad::Verdict::damaged);
        EXPECT_TRUE(loaded.records.empty());
    }
}

TEST_F(ArchiveFolderTest, TemporaryFileAndOtherExtensionsAreNotListed) {
    // The content is a sound archive, so only the name can keep this file out of the listing. That
    // matters because a recording may still be writing into it.
    archivefiles::write(path(ArchiveFileName::temporary()), file({1, 1, 2024}, {sample(1)}));
    archivefiles::write(path("notes.txt"), "x");
    archivefiles::write(path("01012024.db"), file({1, 1, 2024}, {}));
    const auto entries = ArchiveFolder::list(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fileName, "01012024.db");
}

TEST_F(ArchiveFolderTest, MissingFileDoesNotLoadAndDeleteRemovesByName) {
    EXPECT_EQ(ArchiveFolder::load(path("nothing.db")).verdict, ArchiveLoad::Verdict::cannotOpen);
    archivefiles::write(path("01012024.db"), file({1, 1, 2024}, {}));
    EXPECT_TRUE(ArchiveFolder::remove(folder, "01012024.db"));
    EXPECT_TRUE(ArchiveFolder::list(folder).empty());
    // A second removal of the same name fails, so true means that a file was really deleted by
    // this call.
    EXPECT_FALSE(ArchiveFolder::remove(folder, "01012024.db"));
}

TEST_F(ArchiveFolderTest, DeletesOnlyFinishedFilesOfTheFolderItself) {
    // Lies beside the archive folder, within reach of a name with "..", and exists for real: a
    // refusal can't be explained by a missing file.
    const QString outside = QDir(folder).absoluteFilePath("../outside.db");
    archivefiles::write(outside, "x");
    archivefiles::write(path(ArchiveFileName::temporary()), file({1, 1, 2024}, {}));
    archivefiles::write(path("notes.txt"), "x");
    // The subfolder must exist for "sub/../../outside.db" to resolve: into sub, back to the
    // archive folder, then up to its parent. Without it that name would fail for the wrong reason.
    QDir(folder).mkpath("sub");
    archivefiles::write(path("sub/01012024.db"), file({1, 1, 2024}, {}));
    // Covers both ways out of the folder, relative and absolute, a file below it, and two files
    // inside it that are not finished archives.
    for (const QString& name : {QString("../outside.db"), ArchiveFileName::temporary(), QString("notes.txt"),
                                QString("sub/01012024.db"), outside, QString("sub/../../outside.db")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(ArchiveFolder::remove(folder, name));
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(path(ArchiveFileName::temporary())));
    EXPECT_TRUE(QFile::exists(path("notes.txt")));
    EXPECT_TRUE(QFile::exists(path("sub/01012024.db")));
    // The fixture empties only the archive folder, so this file has to be removed by hand or it
    // would stay behind for later runs.
    QFile::remove(outside);
}

} // namespace
