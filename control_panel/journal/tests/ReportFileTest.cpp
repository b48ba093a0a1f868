// Writing the report file: whole or not at all, never a half-written file under the chosen name.
#include "journal/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so compare only with
// non-empty bytes.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReportFileTest : public testing::Test {
protected:
    QTemporaryDir folder;
    QString path(const QString& name) const { return folder.filePath(name); }
    // Hidden entries count too, so a leftover temporary file with a dot name would show up in the
    // list.
    QStringList entries() const { return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

TEST_F(ReportFileTest, WritesTheBytesAndReplacesAnOldFile) {
    // The bytes from C6 on are not valid UTF-8 and the line ends are CR LF, so any re-encoding or
    // line-end translation would change the page.
    const QByteArray page("<html>\r\n\xC6\xF3\xF0\xED\xE0\xEB\r\n");
    QString why;
    // The old file is far longer than the page, so a replace that left its tail behind would fail
    // the comparison.
    ASSERT_TRUE(ReportFile::write(path("event_vkp.html"), QByteArray(5000, 'x'), why)) << why.toStdString();
    ASSERT_TRUE(ReportFile::write(path("event_vkp.html"), page, why)) << why.toStdString();
    EXPECT_EQ(contents(path("event_vkp.html")), page);
    EXPECT_EQ(entries(), QStringList{"event_vkp.html"});
}

TEST_F(ReportFileTest, AMissingFolderFailsWithAReasonAndCreatesNothing) {
    QString why;
    EXPECT_FALSE(ReportFile::write(path("missing/event_vkp.html"), "x", why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(ReportFileTest, AFailedReplaceLeavesTheChosenNameAsItWasAndNoTemporaryFile) {
    // A non-empty folder takes the chosen name, so the write fails at the replace, not for want of
    // a parent folder.
    ASSERT_TRUE(QDir(folder.path()).mkpath("event_vkp.html/inside"));
    QString why;
    EXPECT_FALSE(ReportFile::write(path("event_vkp.html"), "new page", why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(QFileInfo(path("event_vkp.html/inside")).isDir());
    EXPECT_EQ(entries(), QStringList{"event_vkp.html"});
}

} // namespace
