// The relay's kept journal in its file: the round trip, the file's mode, and files that are no kept journal.
#include "JournalStore.h"

#include "QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Checks that a journal saved by one JournalStore is loaded unchanged by another, so it must have
// passed through the file and not through memory. For the broken files, write() puts the text in
// place and closes it on return, before load() looks at it. Such a file has to be moved aside with
// its content whole, while load() gives an empty KnownJournal.
void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(JournalStore, KeepsTheJournalAcrossARestartForTheUserAlone) {
    // From nothing at all to the limits: a negative value and stamp, 65535, and the largest 32-bit
    // stamp.
    const KnownJournal journals[] = {
        {},
        {{{0, 31, 0, 0}}, std::nullopt},
        {{{0, 2, -5, -60}, {1, 0, 65535, 2147483647}, {4, 13, 1, 12345}}, 65535},
    };
    for (const KnownJournal& journal : journals) {
        SCOPED_TRACE(JournalStore::toJson(journal).toStdString());
        QTemporaryDir dir;
        // The folder lift1 does not exist yet; save() has to create it.
        const QString path = dir.filePath("lift1/journal.json");
        JournalStore(path).save(journal);
        EXPECT_EQ(JournalStore(path).load(), journal);
        struct stat file {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &file), 0);
        EXPECT_EQ(file.st_mode & 077, 0u);
    }
}

TEST(JournalStore, SetsAFileThatIsNoJournalAsideAndKnowsNothing) {
    // Broken syntax, a wrong root, missing or mistyped fields, ring position 5 where 4 is the
    // last, and more entries than the ring's five.
    const QByteArray texts[] = {
        "{\"trips\":", "[]", "{\"trips\":null}", "{\"trips\":\"5\",\"entries\":[]}", "{\"trips\":1.5,\"entries\":[]}",
        "{\"trips\":null,\"entries\":[{\"ring\":5,\"code\":0,\"value\":0,\"stamp\":0}]}",
        "{\"trips\":null,\"entries\":[{\"ring\":0,\"code\":0,\"value\":0}]}",
        "{\"trips\":null,\"entries\":[1,2,3,4,5,6]}",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.json");
        write(path, text);
        EXPECT_EQ(JournalStore(path).load(), KnownJournal{});
        QFile aside(path + ".unreadable");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), text);
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(JournalStore, NoFileAndNoPathKnowNothing) {
    QTemporaryDir dir;
    EXPECT_EQ(JournalStore(dir.filePath("journal.json")).load(), KnownJournal{});
    // Without a path save() keeps nothing, not even for the same object.
    JournalStore memoryOnly{QString()};
    memoryOnly.save({{{0, 1, 2, 3}}, 4});
    EXPECT_EQ(memoryOnly.load(), KnownJournal{});
}

} // namespace
