// The main window's keys and its button 1117 "База данных", with real input through the window's QWindow:
// Enter in "Адрес ВКП" and Escape do not open or close anything; after a refused or ended archive writer,
// 1117 offers to start it again ("Невозможно создать поток базы данных. Повторить?"), and only "Нет" to that
// question on its press disables it.
#include "archive/ArchiveSettingsStore.h"
#include "app/CAboutDlg.h"
#include "app/CCPL_VKP417Dlg.h"
#include "browser/CDataDlg.h"
#include "ControlName.h"
#include "EventWait.h"
#include "session/MainWindowControls.h"
#include "platform/PanelFolders.h"
#include "resources/PanelStrings.h"
#include "RealInput.h"
#include "ScriptedMessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace MainWindowControl;

class MainWindowInput : public testing::Test {
protected:
    // No recording at start, whatever tests before stored.
    void SetUp() override {
        ASSERT_TRUE(PanelFolders::create(PanelFolders::settingsFolder()));
        ASSERT_TRUE(PanelFolders::create(PanelFolders::archiveFolder()));
        ASSERT_TRUE(ArchiveSettingsStore::save(ArchiveSettings::defaults()));
    }

    void open(CCPL_VKP417Dlg::WriterStart writerStart = {}) {
        window = std::make_unique<CCPL_VKP417Dlg>(settings, boxes, nullptr, nullptr, std::move(writerStart));
        window->show();
    }
    // The archive folder is a folder again for the tests after this one.
    void TearDown() override {
        window.reset();
        if (QFileInfo(PanelFolders::archiveFolder()).isFile())
            QFile::remove(PanelFolders::archiveFolder());
        PanelFolders::create(PanelFolders::archiveFolder());
    }

    template <typename Widget = QWidget> Widget* control(int id) const {
        return window->findChild<Widget*>(controlName(id));
    }
    bool aboutBoxShown() const {
        for (const CAboutDlg* about : window->findChildren<CAboutDlg*>())
            if (about->isVisible())
                return true;
        return false;
    }
    int writerQuestions() const {
        int count = 0;
        for (const auto& box : boxes.boxes)
            count += box.text == PanelText::archiveThreadQuestion ? 1 : 0;
        return count;
    }

    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    std::unique_ptr<CCPL_VKP417Dlg> window;
};

TEST_F(MainWindowInput, EnterInTheAddressFieldTakesTheAddressAndOpensNoAboutBox) {
    open();
    auto* field = control<QLineEdit>(deviceAddress);
    RealInput::typeOver(*field, QStringLiteral("12"));
    RealInput::key(*window, Qt::Key_Return);
    RealInput::key(*window, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(aboutBoxShown()) << "Enter in \"Адрес ВКП\" opened the about box";
    EXPECT_EQ(settings.nDevAddress, 12);
    EXPECT_TRUE(window->isVisible());
    // The about box still opens from its button.
    RealInput::click(*control(about));
    EXPECT_TRUE(aboutBoxShown());
}

// The window closes by its close box, "Выход" and the fatal path of connecting: Escape is none of them,
// with the focus anywhere.
TEST_F(MainWindowInput, EscapeLeavesTheWindowOpenWithoutAQuestion) {
    open();
    RealInput::key(*window, Qt::Key_Escape);
    RealInput::click(*control(deviceAddress));
    RealInput::key(*window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible()) << "Escape closed the main window";
    EXPECT_FALSE(window->isClosed());
    EXPECT_TRUE(boxes.boxes.empty());
    RealInput::click(*control(exitButton)); // "Выход" still ends it at once while disconnected
    EXPECT_TRUE(window->isClosed());
}

// "Нет" at the opening leaves the panel without a writer, and 1117 enabled (the browser exists): its press
// asks again, and "Да" starts the writer and shows the browser.
TEST_F(MainWindowInput, AfterNoAtTheOpeningTheDatabaseButtonOffersTheWriterAgain) {
    int refusals = 2;
    boxes.answerNext(QMessageBox::No);
    open([&](ArchiveWriterThread& writer) { return refusals-- > 0 ? false : writer.start(); });
    EXPECT_EQ(writerQuestions(), 1);
    EXPECT_EQ(window->archive().archiveRunning, 0);
    ASSERT_TRUE(control(database)->isEnabled()) << "1117 stays disabled after \"Нет\"";

    boxes.answerNext(QMessageBox::Yes);
    RealInput::click(*control(database));
    EXPECT_EQ(writerQuestions(), 2);
    EXPECT_EQ(window->archive().archiveRunning, 1);
    EXPECT_TRUE(control(database)->isEnabled());
    EXPECT_TRUE(window->browser()->isVisible());
}

TEST_F(MainWindowInput, NoToTheQuestionOnTheButtonsPressDisablesIt) {
    boxes.answerNext(QMessageBox::No);
    open([](ArchiveWriterThread&) { return false; });
    boxes.answerNext(QMessageBox::No);
    RealInput::click(*control(database));
    EXPECT_EQ(writerQuestions(), 2);
    EXPECT_FALSE(control(database)->isEnabled());
    EXPECT_TRUE(window->browser()->isVisible()) << "the browser shows without a writer as well";
}

// A writer that ends after a creation error (the archive folder is a file) leaves 1117 usable: once the folder
// is back, its press starts the writer again, without a question, since the start succeeds.
TEST_F(MainWindowInput, AfterTheWriterEndedByAnErrorTheDatabaseButtonStartsItAgain) {
    const QString folder = PanelFolders::archiveFolder();
    open();
    ASSERT_EQ(window->archive().archiveRunning, 1);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window->archive().record();
    ASSERT_TRUE(waitForEvents([&] { return window->archive().archiveRunning == 0 && !boxes.boxes.empty(); }, 10000));
    EXPECT_EQ(boxes.boxes.front().caption, PanelText::errorCaption);
    EXPECT_TRUE(control(database)->isEnabled()) << "1117 disabled after the writer's error";

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(PanelFolders::create(folder));
    RealInput::click(*control(database));
    EXPECT_EQ(window->archive().archiveRunning, 1);
    EXPECT_EQ(writerQuestions(), 0);
    EXPECT_TRUE(window->browser()->isVisible());
}

} // namespace
