// The panel's data folders: made for the user alone, less what the umask takes.
#include "platform/PanelFolders.h"
#include "FileModes.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every folder the start makes, from the first one missing in a fresh data folder down.
QStringList madeFolders() {
    return {testenv::dataHome() + "/Tarvesk", PanelFolders::dataFolder(), PanelFolders::settingsFolder(),
            PanelFolders::archiveFolder()};
}

TEST(PanelFolders, AreMadeForTheUserAlone) {
    const std::pair<mode_t, int> cases[] = {{022, 0700}, {077, 0700}, {027, 0700}};
    for (const auto& [mask, expected] : cases) {
        SCOPED_TRACE("umask 0" + QString::number(mask, 8).toStdString());
        ASSERT_TRUE(QDir(madeFolders().first()).removeRecursively());
        const testenv::ScopedUmask umask(mask);
        ASSERT_TRUE(PanelFolders::create(PanelFolders::settingsFolder()));
        ASSERT_TRUE(PanelFolders::create(PanelFolders::archiveFolder()));
        for (const QString& folder : madeFolders())
            EXPECT_EQ(testenv::fileMode(folder), expected)
                << folder.toStdString() << " " << std::oct << testenv::fileMode(folder);
    }
}

// A folder that is there already counts and is left as the user keeps it; a file in its place does not count.
TEST(PanelFolders, AnExistingFolderCountsAsItIs) {
    const QString archive = PanelFolders::archiveFolder();
    ASSERT_TRUE(PanelFolders::create(archive));
    ASSERT_EQ(::chmod(QFile::encodeName(archive).constData(), 0750), 0);
    EXPECT_TRUE(PanelFolders::create(archive));
    EXPECT_EQ(testenv::fileMode(archive), 0750);
    ASSERT_TRUE(QDir(archive).removeRecursively());
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(PanelFolders::create(archive));
    EXPECT_FALSE(PanelFolders::create(archive + "/below"));
    ASSERT_TRUE(QFile::remove(archive));
}

} // namespace
