/*
 * Takes the splash window through prepare(), which checks the screen size, makes the two data
 * folders and starts the timer, and then through its end by that timer. The surroundings handed to
 * the constructor replace the real screen and folders, so a test can pick a small screen or a
 * folder that cannot be made. Answers to questions are queued before prepare() runs, and the boxes
 * raised are read afterwards. A refused start shows one box and makes prepare() return false.
 */
#include "app/CInitialDlg.h"
#include "ControlName.h"
#include "resources/PanelStrings.h"
#include "ScriptedMessageBoxes.h"
#include "app/SplashControls.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class CInitialDlgTest : public testing::Test {
protected:
    void SetUp() override {
        base = testenv::home() + "/splash-" +
               QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir(base).removeRecursively();
        // The two sizes differ in height on purpose: the position expected below tells which of
        // them the window is centred in.
        surroundings = {{1280, 1024}, {1280, 1000}, base + "/vkp_settings", base + "/vkp_db"};
    }

    // A regular file where a folder's parent should be, so the folder cannot be made.
    QString blockedFolder(const QString& name) {
        // The base folder must exist before the blocking file can be created in it; SetUp only
        // removes it.
        QDir().mkpath(base);
        QFile blocker(base + "/" + name);
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        // A path below a regular file cannot be made whatever rights the test runs with.
        return base + "/" + name + "/folder";
    }

    QString base;
    CInitialDlg::Surroundings surroundings;
    ScriptedMessageBoxes boxes;
};

TEST_F(CInitialDlgTest, OpensCentredWithItsPictureAndFoldersThenEndsByItsTimer) {
    CInitialDlg splash(boxes, surroundings);
    ASSERT_TRUE(splash.prepare());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("Приветствие"));
    EXPECT_EQ(splash.size(), QSize(500, 190));
    // Centred in the second size, 1280 by 1000: (1280 - 500) / 2 = 390 and (1000 - 190) / 2 = 405.
    // The first size, 1024 high, would give 417 instead.
    EXPECT_EQ(splash.pos(), QPoint(390, 405));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    const auto* picture = splash.findChild<QLabel*>(controlName(SplashControl::picture));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(500, 190));
    EXPECT_TRUE(QDir(surroundings.settingsFolder).exists());
    EXPECT_TRUE(QDir(surroundings.archiveFolder).exists());
    EXPECT_TRUE(splash.timer().isActive());
    EXPECT_EQ(splash.timer().interval(), 3000);

    splash.open();
    // Calling the handler directly spares the test the three seconds of waiting.
    splash.onTimer();
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.timer().isActive());
    // The label still belongs to the living dialog, but its pixmap must have been given up at the
    // end.
    EXPECT_TRUE(picture->pixmap().isNull());
}

TEST_F(CInitialDlgTest, ExistingFoldersAreFine) {
    QDir().mkpath(surroundings.settingsFolder);
    QDir().mkpath(surroundings.archiveFolder);
    CInitialDlg splash(boxes, surroundings);
    // Folders that are already there count as success, as on every start after the first.
    EXPECT_TRUE(splash.prepare());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CInitialDlgTest, SmallScreenAsksAndNoRefuses) {
    // The width is enough and only the height falls short of 768, so one small side must be enough
    // to ask.
    surroundings.screen = {1280, 720};
    boxes.answerNext(QMessageBox::No);
    CInitialDlg splash(boxes, surroundings);
    EXPECT_FALSE(splash.prepare());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const auto& box = boxes.boxes[0];
    EXPECT_EQ(box.caption, QStringLiteral("Ошибка"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Внимание: текущее разрешение экрана (1280 x 720).")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("(1024 x 768)")));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_FALSE(splash.timer().isActive());
    // The question comes before the folders: a start refused here leaves nothing on disk.
    EXPECT_FALSE(QDir(surroundings.settingsFolder).exists());
}

TEST_F(CInitialDlgTest, SmallScreenAcceptedGoesOn) {
    // Both sides are too small here, yet there is still just one question, and Yes lets the start
    // go on as usual.
    surroundings.screen = {800, 600};
    boxes.answerNext(QMessageBox::Yes);
    CInitialDlg splash(boxes, surroundings);
    EXPECT_TRUE(splash.prepare());
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(splash.timer().isActive());
}

TEST_F(CInitialDlgTest, SettingsFolderFailureRefusesTheStart) {
    surroundings.settingsFolder = blockedFolder("blocked-settings");
    CInitialDlg splash(boxes, surroundings);
    EXPECT_FALSE(splash.prepare());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Невозможно создать каталог настроек ВКП-417"));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    // The settings folder comes first, and its failure must stop the start before the archive
    // folder is tried.
    EXPECT_FALSE(QDir(surroundings.archiveFolder).exists());
    EXPECT_FALSE(splash.timer().isActive());
}

TEST_F(CInitialDlgTest, ArchiveFolderFailureRefusesTheStart) {
    surroundings.archiveFolder = blockedFolder("blocked-archive");
    CInitialDlg splash(boxes, surroundings);
    EXPECT_FALSE(splash.prepare());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Невозможно создать каталог базы данных ВКП-417"));
    // The settings folder was made before the archive folder failed, and it is not taken back.
    EXPECT_TRUE(QDir(surroundings.settingsFolder).exists());
}

TEST_F(CInitialDlgTest, SessionFoldersAreThePanelDataFolders) {
    // Here the real surroundings of the session are read instead of made-up ones; the data home is
    // the one of the test environment.
    const auto current = CInitialDlg::current();
    EXPECT_EQ(current.settingsFolder, testenv::dataHome() + "/Tarvesk/CPL_VKP417_Lift/vkp_settings");
    EXPECT_EQ(current.archiveFolder, testenv::dataHome() + "/Tarvesk/CPL_VKP417_Lift/vkp_db");
    EXPECT_FALSE(current.screen.isEmpty());
}

} // namespace
