/*
 * Drives the main window, its About box and the archive browser through their real widgets, found
 * by control name. Most window tests build default settings and scripted message boxes, construct
 * the window on them, open it and then press buttons. The browser test instead runs the window's
 * own modal loop and feeds it input from a timer. The last tests check the About box texts and the
 * conversion from dialog units to pixels without a main window.
 */
#include "app/AboutDlgControls.h"
#include "app/CAboutDlg.h"
#include "app/CCPL_VKP417Dlg.h"
#include "browser/CDataDlg.h"
#include "ControlName.h"
#include "browser/DataDlgControls.h"
#include "app/DialogUnits.h"
#include "session/MainWindowControls.h"
#include "platform/PanelFolders.h"
#include "resources/PanelStrings.h"
#include "RealInput.h"
#include "ScreenFit.h"
#include "ScriptedMessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Searches the application's top-level widgets, since the browser is a window of its own. It
// returns the first one found, or null when no main window has created it.
CDataDlg* archiveBrowser() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<CDataDlg*>(top))
            return browser;
    return nullptr;
}

TEST(MainWindow, OpensWithItsCaptionIconAndDesignedSizeWithinTheScreen) {
    // Settings and boxes are declared before the window, so they are destroyed after it.
    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    CCPL_VKP417Dlg window(settings, boxes);
    window.open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Панель Управления ВКП-417-01"));
    EXPECT_FALSE(window.windowIcon().isNull());
    // The designed size, cut to the screen where that is smaller; the contents keep it and scroll.
    const QSize room = window.screen()->availableGeometry().size().shrunkBy(ScreenFit::kFrameAllowance);
    // boundedTo takes the smaller value for width and height separately: a room of 1000 x 900
    // would give a window of 1000 x 712.
    EXPECT_EQ(window.size(), QSize(1028, 712).boundedTo(room));
    EXPECT_EQ(window.content()->size(), QSize(1028, 712));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    auto* about = window.findChild<QPushButton*>(controlName(MainWindowControl::about));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("О Программе..."));
    EXPECT_TRUE(about->isDefault());
    EXPECT_EQ(window.findChild<QPushButton*>(controlName(MainWindowControl::exitButton))->text(),
              QStringLiteral("Выход"));
}

TEST(MainWindow, StaysOnTopWhenTheSettingsSaySo) {
    PanelSettings settings = PanelSettings::defaults();
    settings.bTopMost = 1;
    ScriptedMessageBoxes boxes;
    CCPL_VKP417Dlg window(settings, boxes);
    // Checked without open(), so the flag has to be set during construction.
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(MainWindow, ExitClosesTheWindow) {
    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    CCPL_VKP417Dlg window(settings, boxes);
    window.open();
    // Without this check the last expectation would also pass for a window that was never shown.
    ASSERT_TRUE(window.isVisible());
    window.findChild<QPushButton*>(controlName(MainWindowControl::exitButton))->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(MainWindow, AboutButtonOpensTheAboutBox) {
    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    CCPL_VKP417Dlg window(settings, boxes);
    window.open();
    window.findChild<QPushButton*>(controlName(MainWindowControl::about))->click();
    // The lookup runs right after click() returns, so the box must open without blocking its
    // caller. QPointer turns null when the box is deleted, which lets the check after OK accept
    // either a hidden or a deleted box.
    QPointer<CAboutDlg> about = window.findChild<CAboutDlg*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    RealInput::click(*about->findChild<QPushButton*>(controlName(StandardControl::ok)));
    EXPECT_TRUE(about.isNull() || !about->isVisible()); // closed, and deleted once closed
    EXPECT_TRUE(window.isVisible());
}

// The program runs the main window modally; the archive browser beside it is modeless and takes a user's
// clicks and keys all the same: "База данных" shows it, its interval field takes typing, "Закрыть" hides it,
// and "Выход" of the main window ends the run.
TEST(MainWindow, ArchiveBrowserTakesRealInputBesideTheModalMainWindow) {
    ASSERT_TRUE(PanelFolders::create(PanelFolders::settingsFolder()));
    ASSERT_TRUE(PanelFolders::create(PanelFolders::archiveFolder()));
    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    CCPL_VKP417Dlg window(settings, boxes);
    // The browser has to exist as soon as the main window is constructed, still hidden, before the
    // modal loop starts.
    CDataDlg* browser = archiveBrowser();
    ASSERT_NE(browser, nullptr);
    // Results are collected in these variables and checked after exec(). A failed assertion inside
    // the lambda would return from the lambda alone and leave the modal loop running.
    bool shown = false;
    QString before;
    QString typed;
    bool hidden = false;
    // Queued before exec(), so it runs once the modal loop processes events. By then the main
    // window is modal, which is the condition under test.
    QTimer::singleShot(0, &window, [&] {
        RealInput::click(*window.findChild<QPushButton*>(controlName(MainWindowControl::database)));
        shown = browser->isVisible();
        if (shown) {
            auto* interval = browser->findChild<QLineEdit*>(controlName(DataDlgControl::interval));
            before = interval->text();
            // The click gives the field the focus, because the keys that follow are addressed to
            // the browser and not to the field. End puts the cursor behind the text, so a field
            // showing "10" would become "105".
            RealInput::click(*interval);
            RealInput::key(*browser, Qt::Key_End);
            RealInput::type(*browser, QStringLiteral("5"));
            typed = interval->text();
            RealInput::click(*browser->findChild<QPushButton*>(controlName(DataDlgControl::close)));
            hidden = browser->isHidden();
        }
        RealInput::click(*window.findChild<QPushButton*>(controlName(MainWindowControl::exitButton)));
        if (window.isVisible())
            window.reject(); // ends the run when the click did not
    });
    window.exec();
    EXPECT_TRUE(shown);
    EXPECT_EQ(typed, before + QStringLiteral("5"));
    EXPECT_TRUE(hidden) << "a click on \"Закрыть\" did not reach the browser";
    EXPECT_TRUE(window.isClosed()) << "a click on \"Выход\" did not reach the main window";
}

TEST(AboutBox, ShowsProductVersionFirmwareRangeAndSite) {
    CAboutDlg about(nullptr);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О Программе CPL_VKP417"));
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Панель управления ВКП-417-01 Лифт")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Версия программы 1.6")));
    EXPECT_EQ(about.findChild<QLabel*>(controlName(AboutDlgControl::firmwareRange))->text(),
              QStringLiteral("Версия прошивки 20 - 50"));
    const QLabel* link = about.findChild<QLabel*>(controlName(AboutDlgControl::webLink));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->text().contains(QStringLiteral("Посетите наш сайт ") + PanelText::makerWebAddress));
    EXPECT_TRUE(link->openExternalLinks());
    const auto* systemInfo = about.findChild<QPushButton*>(controlName(AboutDlgControl::systemInfo));
    ASSERT_NE(systemInfo, nullptr);
    EXPECT_EQ(systemInfo->text(), QStringLiteral("Системная Инф."));
    // The button is enabled exactly when a system information tool was found on this machine, so
    // the test holds with and without one.
    EXPECT_EQ(systemInfo->isEnabled(), !CAboutDlg::systemInfoTool().isEmpty());
    EXPECT_EQ(about.findChild<QPushButton*>(controlName(StandardControl::ok))->text(), QStringLiteral("OK"));
    int pictures = 0;
    // Labels that carry only text have a null pixmap and add nothing to the count.
    for (const QLabel* label : about.findChildren<QLabel*>())
        pictures += label->pixmap().isNull() ? 0 : 1;
    EXPECT_EQ(pictures, 3); // bitmap 173 and icon 151 twice
}

TEST(DialogUnits, ConvertWithTheDesignedDialogFont) {
    // The figures fit a factor of 1.5 across and 1.625 down, rounded to the nearest pixel with
    // halves going up: 685 x 1.5 = 1027.5 gives 1028, and 438 x 1.625 = 711.75 gives 712. In the
    // rectangle, position and size are converted separately, so 11 becomes 17 and 135 becomes 203.
    EXPECT_EQ(DialogUnits::toPixels(QSize(685, 438)), QSize(1028, 712));
    EXPECT_EQ(DialogUnits::toPixels(QRect(11, 2, 135, 114)), QRect(17, 3, 203, 185));
}

} // namespace
