/*
 * Checks on real files below the test home how the autostart entry is written, escaped and
 * removed, and which warning a failure brings. Failures are provoked by a file or folder standing
 * in the way rather than by access rights, so they also occur when the tests run as root. The
 * message boxes are recorded instead of shown, and an empty list means the step stayed silent.
 */
#include "settings/AutostartEntry.h"
#include "resources/PanelStrings.h"
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class AutostartEntryTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's own name goes into the path, so tests cannot meet each other's files.
        folder = testenv::home() + "/autostart-" +
                 QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run left behind. The folder is not made again, because the tests
        // rely on the entry, and one of them on the folder too, being absent at the start.
        QDir(folder).removeRecursively();
        entryPath = folder + "/CPL_VKP417_Lift.desktop";
    }
    QString folder;
    QString entryPath;
    ScriptedMessageBoxes boxes;
};

TEST_F(AutostartEntryTest, DefaultEntryIsInTheConfigAutostartFolder) {
    EXPECT_EQ(AutostartEntry::defaultEntryPath(), testenv::configHome() + "/autostart/CPL_VKP417_Lift.desktop");
}

TEST_F(AutostartEntryTest, OnWritesTheEntryWithTheProgramPathAndOffRemovesIt) {
    const AutostartEntry entry(entryPath, QStringLiteral("/opt/tarvesk/bin/CPL_VKP417_Lift"));
    entry.bringInLine(true, boxes);
    ASSERT_TRUE(QFile::exists(entryPath));
    QFile file(entryPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nName=CPL_VKP417_Lift\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/opt/tarvesk/bin/CPL_VKP417_Lift\"\n"));

    // Turning the same entry off must undo the file just written, again without a box.
    entry.bringInLine(false, boxes);
    EXPECT_FALSE(QFile::exists(entryPath));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(AutostartEntryTest, RemovingAMissingEntryIsSilent) {
    const AutostartEntry entry(entryPath, QStringLiteral("/usr/bin/CPL_VKP417_Lift"));
    // A removal with nothing to remove counts as done, not as a failure; bringInLine must
    // therefore raise no warning either.
    EXPECT_EQ(entry.apply(false), AutostartEntry::Outcome::Done);
    entry.bringInLine(false, boxes);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(QDir(folder).exists()); // nothing is created for an entry that is off
}

TEST_F(AutostartEntryTest, PathWithSpecialCharactersStartsExactlyThatProgram) {
    const QByteArray text = AutostartEntry::entryText(QStringLiteral("/home/a b/\"x\"/$HOME/`id`/100%/c\\d"));
    // Two layers of escaping add up. Quoting inside Exec puts a backslash before a quote, a dollar
    // sign, a backtick and a backslash; the rule for string values then doubles every backslash.
    // So the quote gets two backslashes before it, and the single backslash in the path becomes
    // four. The percent sign is doubled because a single one would start a field code.
    EXPECT_TRUE(text.contains("\nExec=\"/home/a b/\\\\\"x\\\\\"/\\\\$HOME/\\\\`id\\\\`/100%%/c\\\\\\\\d\"\n"))
        << text.toStdString();
}

TEST_F(AutostartEntryTest, UnwritableFolderGivesTheNoAccessWarning) {
    // The blocking file can only be created once its parent folder exists, and SetUp does not make
    // that.
    QDir().mkpath(testenv::home());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const AutostartEntry entry(entryPath, QStringLiteral("/usr/bin/CPL_VKP417_Lift"));
    entry.bringInLine(true, boxes);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes.boxes[0].text, PanelText::autostartNoAccess);
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    // removeRecursively in SetUp clears directories, so this plain file has to be removed by hand.
    QFile::remove(folder);
}

TEST_F(AutostartEntryTest, EntryThatCannotBeWrittenGivesTheNotSavedWarning) {
    // The parent folder exists here, so the failure comes from opening the entry itself and brings
    // a different text from the blocked folder above.
    ASSERT_TRUE(QDir().mkpath(entryPath)); // a folder in the entry's place
    const AutostartEntry entry(entryPath, QStringLiteral("/usr/bin/CPL_VKP417_Lift"));
    entry.bringInLine(true, boxes);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, PanelText::autostartNotSaved);
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
}

TEST_F(AutostartEntryTest, EntryThatCannotBeRemovedGivesTheNoAccessWarning) {
    // The subfolder keeps the directory from being empty, so it could not be removed as a
    // directory either.
    ASSERT_TRUE(QDir().mkpath(entryPath + "/inside")); // not removable as a file
    const AutostartEntry entry(entryPath, QStringLiteral("/usr/bin/CPL_VKP417_Lift"));
    entry.bringInLine(false, boxes);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, PanelText::autostartNoAccess);
}

} // namespace
