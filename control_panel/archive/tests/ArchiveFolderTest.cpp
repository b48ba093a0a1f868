#include "ArchiveFolder.h"
#include "ArchiveFileName.h"
#include "ArchiveFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using archivefiles::file;
using archivefiles::sample;

using archivefiles::ArchiveFolderTest;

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

TEST_F(ArchiveFolderTest, TrailingPartialRecordIsIgnored) {
    const std::vector<_tagSTRUCT_DATA> records{sample(8), sample(9), sample(10)};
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
    EXPECT_EQ(entries[0].records, 3);
    EXPECT_EQ(entries[0].hour, records[0].nHour);
    EXPECT_EQ(entries[0].minute, records[0].nMinute);
    EXPECT_EQ(entries[0].second, records[0].nSecond);
}

TEST_F(ArchiveFolderTest, DamagedAndOtherVersionFilesAreJudgedNotLoaded) {
    QByteArray otherVersion = file({1, 2, 2024}, {sample(1)});
    otherVersion[7] = 15;
    QByteArray wrongSizes = file({1, 2, 2024}, {sample(1)});
    wrongSizes[20] = 100;
    struct Case {
        const char* name;
        QByteArray bytes;
        ArchiveFormat::HeaderVerdict listed;
    };
    const Case cases[] = {
        {"a.db", QByteArray("DB"), ArchiveFormat::HeaderVerdict::damaged},
        {"b.db", QByteArray(48, 'x'), ArchiveFormat::HeaderVerdict::damaged},
        {"c.db", otherVersion, ArchiveFormat::HeaderVerdict::otherVersion},
        {"d.db", wrongSizes, ArchiveFormat::HeaderVerdict::sound},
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
        EXPECT_EQ(loaded.verdict, ArchiveLoad::Verdict::damaged);
        EXPECT_TRUE(loaded.records.empty());
    }
}

TEST_F(ArchiveFolderTest, TemporaryFileAndOtherExtensionsAreNotListed) {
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
    EXPECT_FALSE(ArchiveFolder::remove(folder, "01012024.db"));
}

TEST_F(ArchiveFolderTest, DeletesOnlyFinishedFilesOfTheFolderItself) {
    const QString outside = QDir(folder).absoluteFilePath("../outside.db");
    archivefiles::write(outside, "x");
    archivefiles::write(path(ArchiveFileName::temporary()), file({1, 1, 2024}, {}));
    archivefiles::write(path("notes.txt"), "x");
    QDir(folder).mkpath("sub");
    archivefiles::write(path("sub/01012024.db"), file({1, 1, 2024}, {}));
    for (const QString& name : {QString("../outside.db"), ArchiveFileName::temporary(), QString("notes.txt"),
                                QString("sub/01012024.db"), outside, QString("sub/../../outside.db")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(ArchiveFolder::remove(folder, name));
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(path(ArchiveFileName::temporary())));
    EXPECT_TRUE(QFile::exists(path("notes.txt")));
    EXPECT_TRUE(QFile::exists(path("sub/01012024.db")));
    QFile::remove(outside);
}

} // namespace
