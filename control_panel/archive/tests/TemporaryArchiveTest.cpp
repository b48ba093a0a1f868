/*
 * Takes TemporaryArchive through its life in a scratch folder and then checks what is on disk,
 * either byte for byte against files built by the archivefiles helpers or by loading them back. A
 * fresh file goes through open, writeHeader, append and finish; a leftover one goes from open
 * straight to finish, since its header and records are already there. Finishing turns the
 * temporary file into one named after the day in its header. The remaining tests cover a full
 * disk, the record limit and an open that must fail.
 */
#include "archive/TemporaryArchive.h"
#include "archive/ArchiveCheck.h"
#include "archive/ArchiveFileName.h"
#include "ArchiveFiles.h"
#include "archive/ArchiveFolder.h"
#include "FileSizeLimit.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using archivefiles::sample;

using TemporaryArchiveTest = archivefiles::ArchiveFolderTest;

TEST_F(TemporaryArchiveTest, FinishedNameIsTheFirstFreePartOfTheHeaderDay) {
    struct Case {
        QStringList present;
        const char* finished;
    };
    // A gap is filled rather than skipped: with only p1 present, the plain name is still free.
    // Files of another day or another year do not count, as the last case shows.
    const Case cases[] = {
        {{}, "05032024.db"},
        {{"05032024.db"}, "05032024p1.db"},
        {{"05032024.db", "05032024p1.db"}, "05032024p2.db"},
        {{"05032024p1.db"}, "05032024.db"},
        {{"04032024.db", "05032023.db"}, "05032024.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
        // The cases share one folder, so without this the file finished in one case would push the
        // next to a higher part.
        archivefiles::freshFolder();
        for (const QString& name : c.present)
            archivefiles::write(path(name), ArchiveFormat::header({1, 1, 2000}));
        TemporaryArchive file(folder);
        ASSERT_EQ(file.open(), TemporaryArchive::Opening::fresh);
        ASSERT_TRUE(file.writeHeader({5, 3, 2024}));
        ASSERT_TRUE(file.append(sample(3)));
        ASSERT_TRUE(file.finish());
        EXPECT_EQ(file.finishedName(), c.finished);
        EXPECT_FALSE(file.isOpen());
        // The temporary name must be free again, or the next open would find a leftover.
        EXPECT_FALSE(QFile::exists(path(ArchiveFileName::temporary())));
        const ArchiveLoad loaded = ArchiveFolder::load(path(c.finished));
        ASSERT_EQ(loaded.records.size(), 1u);
        EXPECT_TRUE(archivefiles::equal(loaded.records[0], sample(3)));
    }
}

// The file is read by its path while the archive still holds it open, so bytes waiting in the
// writer's own buffer would fail the test. The header takes 48 bytes and each record 196, which
// makes 636 after the third.
TEST_F(TemporaryArchiveTest, EachRecordIsInTheFileAsSoonAsItIsAppended) {
    TemporaryArchive file(folder);
    ASSERT_EQ(file.open(), TemporaryArchive::Opening::fresh);
    ASSERT_TRUE(file.writeHeader({7, 8, 2025}));
    EXPECT_EQ(archivefiles::read(path(ArchiveFileName::temporary())), ArchiveFormat::header({7, 8, 2025}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(file.append(sample(i)));
        EXPECT_EQ(QFile(path(ArchiveFileName::temporary())).size(), 48 + 196 * (i + 1));
    }
}

// The disk fills with room left for none or part of the next record, then frees: the records that did not
// go in are missing, every other record is whole and in step, and the finished file passes check.
TEST_F(TemporaryArchiveTest, FullDiskLeavesOnlyWholeRecordsInStep) {
    // The next record needs 196 bytes, so 195 is one byte short of success, and 0 lets nothing of
    // it in.
    for (const qint64 room : {0, 1, 108, 195}) {
        SCOPED_TRACE(room);
        archivefiles::freshFolder();
        TemporaryArchive file(folder);
        ASSERT_EQ(file.open(), TemporaryArchive::Opening::fresh);
        ASSERT_TRUE(file.writeHeader({5, 3, 2024}));
        std::vector<_tagSTRUCT_DATA> kept;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(file.append(sample(i)));
            kept.push_back(sample(i));
        }
        {
            FileSizeLimit limit;
            // Three records are already in, so the limit is 636 bytes plus the room; with room 195
            // that is 831, where a fourth record would need 832.
            limit.set(48 + 3 * 196 + room);
            EXPECT_FALSE(file.append(sample(3)));
            EXPECT_FALSE(file.errorText().isEmpty());
            EXPECT_FALSE(file.append(sample(4)));
            limit.lift();
            // Any part of the failed record that reached the disk has been cut off again.
            // Otherwise the next append would start off the 196-byte grid and every later record
            // would be read shifted.
            EXPECT_EQ(QFile(path(ArchiveFileName::temporary())).size(), 48 + 3 * 196);
        }
        // A failed append does not end the recording: the same object goes on once there is room,
        // and kept ends as samples 0, 1, 2, 5 and 6.
        for (int i = 5; i < 7; ++i) {
            ASSERT_TRUE(file.append(sample(i)));
            kept.push_back(sample(i));
        }
        ASSERT_TRUE(file.finish());
        EXPECT_EQ(ArchiveCheck::problems(path(file.finishedName())), QStringList());
        EXPECT_EQ(archivefiles::read(path(file.finishedName())), archivefiles::file({5, 3, 2024}, kept));
    }
}

// The limit is inclusive: full() stays false before each of the kMaxRecords appends and turns true
// only after the last. A file of exactly that size must still load as sound.
TEST_F(TemporaryArchiveTest, FileIsFullAtTheMostRecordsAFileMayHold) {
    TemporaryArchive file(folder);
    ASSERT_EQ(file.open(), TemporaryArchive::Opening::fresh);
    ASSERT_TRUE(file.writeHeader({5, 3, 2024}));
    for (qint64 i = 0; i < ArchiveFormat::kMaxRecords; ++i) {
        ASSERT_FALSE(file.full()) << i;
        ASSERT_TRUE(file.append(sample(int(i % 100))));
    }
    EXPECT_TRUE(file.full());
    ASSERT_TRUE(file.finish());
    const ArchiveLoad loaded = ArchiveFolder::load(path(file.finishedName()));
    EXPECT_EQ(loaded.verdict, ArchiveLoad::Verdict::sound);
    EXPECT_EQ(qint64(loaded.records.size()), ArchiveFormat::kMaxRecords);
}

TEST_F(TemporaryArchiveTest, LeftoverFileIsFinishedWithItsWholeRecordsOnly) {
    // The 150 trailing bytes are less than one 196-byte record, like a write that was broken off.
    // They must be dropped, while the two whole records before them stay.
    archivefiles::write(path(ArchiveFileName::temporary()),
                        archivefiles::file({31, 12, 2023}, {sample(1), sample(2)}) + QByteArray(150, '\x55'));
    TemporaryArchive file(folder);
    ASSERT_EQ(file.open(), TemporaryArchive::Opening::leftover);
    ASSERT_TRUE(file.finish());
    // The day comes from the header found in the leftover, as this test never calls writeHeader.
    EXPECT_EQ(file.finishedName(), "31122023.db");
    EXPECT_EQ(archivefiles::read(path("31122023.db")),
              archivefiles::file({31, 12, 2023}, {sample(1), sample(2)}));
}

TEST_F(TemporaryArchiveTest, LeftoverWithoutAValidHeaderIsDeleted) {
    QByteArray otherVersion = ArchiveFormat::header({1, 1, 2024});
    otherVersion[7] = 9;
    // Four ways to have no usable header: an empty file, one cut off after 4 bytes, 48 bytes of
    // the right length but wrong content, and a proper header with only byte 7 changed. The
    // explicit length 4 keeps the zero bytes in the second.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("DB\0\0", 4), QByteArray(48, 'z'), otherVersion}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        archivefiles::write(path(ArchiveFileName::temporary()), bytes);
        TemporaryArchive file(folder);
        // Opening does not judge the content: even an empty file counts as a leftover. It is
        // finish that rejects the header, returns false and removes the file.
        ASSERT_EQ(file.open(), TemporaryArchive::Opening::leftover);
        EXPECT_FALSE(file.finish());
        EXPECT_TRUE(archivefiles::names(folder).isEmpty());
    }
}

// Both objects live in one process, so the hold on the file has to work between two opens of the
// same process too.
TEST_F(TemporaryArchiveTest, SecondRecorderCannotOpenTheHeldFile) {
    TemporaryArchive first(folder);
    ASSERT_EQ(first.open(), TemporaryArchive::Opening::fresh);
    TemporaryArchive second(folder);
    EXPECT_EQ(second.open(), TemporaryArchive::Opening::failed);
}

// Opening does not create the folder.
TEST_F(TemporaryArchiveTest, MissingFolderCannotBeOpened) {
    TemporaryArchive file(folder + "/gone");
    EXPECT_EQ(file.open(), TemporaryArchive::Opening::failed);
}

} // namespace
