#include "TemporaryArchive.h"
#include "ArchiveFileName.h"
#include "ArchiveFiles.h"
#include "ArchiveFolder.h"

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
    const Case cases[] = {
        {{}, "05032024.db"},
        {{"05032024.db"}, "05032024p1.db"},
        {{"05032024.db", "05032024p1.db"}, "05032024p2.db"},
        {{"05032024p1.db"}, "05032024.db"},
        {{"04032024.db", "05032023.db"}, "05032024.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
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
        EXPECT_FALSE(QFile::exists(path(ArchiveFileName::temporary())));
        const ArchiveLoad loaded = ArchiveFolder::load(path(c.finished));
        ASSERT_EQ(loaded.records.size(), 1u);
        EXPECT_TRUE(archivefiles::equal(loaded.records[0], sample(3)));
    }
}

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

TEST_F(TemporaryArchiveTest, LeftoverFileIsFinishedWithItsWholeRecordsOnly) {
    archivefiles::write(path(ArchiveFileName::temporary()),
                        archivefiles::file({31, 12, 2023}, {sample(1), sample(2)}) + QByteArray(150, '\x55'));
    TemporaryArchive file(folder);
    ASSERT_EQ(file.open(), TemporaryArchive::Opening::leftover);
    ASSERT_TRUE(file.finish());
    EXPECT_EQ(file.finishedName(), "31122023.db");
    EXPECT_EQ(archivefiles::read(path("31122023.db")),
              archivefiles::file({31, 12, 2023}, {sample(1), sample(2)}));
}

TEST_F(TemporaryArchiveTest, LeftoverWithoutAValidHeaderIsDeleted) {
    QByteArray otherVersion = ArchiveFormat::header({1, 1, 2024});
    otherVersion[7] = 9;
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("DB\0\0", 4), QByteArray(48, 'z'), otherVersion}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        archivefiles::write(path(ArchiveFileName::temporary()), bytes);
        TemporaryArchive file(folder);
        ASSERT_EQ(file.open(), TemporaryArchive::Opening::leftover);
        EXPECT_FALSE(file.finish());
        EXPECT_TRUE(archivefiles::names(folder).isEmpty());
    }
}

TEST_F(TemporaryArchiveTest, SecondRecorderCannotOpenTheHeldFile) {
    TemporaryArchive first(folder);
    ASSERT_EQ(first.open(), TemporaryArchive::Opening::fresh);
    TemporaryArchive second(folder);
    EXPECT_EQ(second.open(), TemporaryArchive::Opening::failed);
}

TEST_F(TemporaryArchiveTest, MissingFolderCannotBeOpened) {
    TemporaryArchive file(folder + "/gone");
    EXPECT_EQ(file.open(), TemporaryArchive::Opening::failed);
}

} // namespace
