// The real panel on a desktop with a window manager (Xvfb and openbox, testing/DesktopSession), driven as a
// user drives it: pointer clicks and keys through the X server (xdotool), windows read with xprop and
// xwininfo. What only a window manager shows: "Поверх всех окон" taking effect without ending the panel,
// the windows the panel owns staying in front of it (WM_TRANSIENT_FOR), the configurator coming in front of
// a panel that stays on top, the notification icon of a panel started before the notification area.
//
// The places of the main window's buttons come from its layout (fixed in dialog units); those of the
// settings window from the same window built here with the font the X11 platform gives (Sans Serif, 9
// points), checked against the real window's size.
#include "ControlName.h"
#include "DesktopSession.h"
#include "ScanStrings.h"
#include "ScriptedMessageBoxes.h"
#include "SimulatorProcess.h"
#include "TestEnvironment.h"
#include "app/MainWindowLayout.h"
#include "archive/ArchiveFileName.h"
#include "archive/ArchiveSettingsStore.h"
#include "session/MainWindowControls.h"
#include "platform/PanelFolders.h"
#include "resources/PanelStrings.h"
#include "settings/CSettingsDlg.h"
#include "settings/PanelSettingsStore.h"
#include "settings/SettingsDlgControls.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <map>

namespace {

using Window = DesktopSession::Window;

const QString kSettingsTitle = QStringLiteral("Настройки");
const QString kBrowserTitle = QStringLiteral("База данных ВКП-417-01");
const QString kAboutTitle = QStringLiteral("О Программе CPL_VKP417");
const QString kConfiguratorTitle = QStringLiteral("Конфигуратор");

// The centre of a main window control in the window's pixels at scale 1 (the contents start at its corner).
QPoint mainWindowPlace(int id) {
    QWidget content;
    MainWindowLayout::build(&content);
    const QWidget* control = content.findChild<QWidget*>(controlName(id));
    return control ? control->mapTo(&content, control->rect().center()) : QPoint();
}

// The settings window as the panel shows it on X11, with the centres of the controls asked for.
struct SettingsPlaces {
    QSize size;
    std::map<int, QPoint> centres;
};

SettingsPlaces settingsPlaces(const PanelSettings& stored, const std::vector<int>& ids) {
    PanelSettings settings = stored;
    ScriptedMessageBoxes boxes;
    CSettingsDlg dialog(settings, boxes, AutostartEntry(testenv::home() + "/unused.desktop", "/bin/true"));
    dialog.setRelaySearch([](const QString&) { return std::unique_ptr<ScanLink>(); }, [] { return false; });
    dialog.setFont(QFont(QStringLiteral("Sans Serif"), 9));
    dialog.show();
    SettingsPlaces places{dialog.size(), {}};
    for (int id : ids)
        if (const QWidget* control = dialog.findChild<QWidget*>(controlName(id)))
            places.centres[id] = control->mapTo(&dialog, control->rect().center());
    dialog.hide();
    return places;
}

class PanelOnDesktop : public testing::Test {
protected:
    static void SetUpTestSuite() { desktop_ = new DesktopSession; }
    static void TearDownTestSuite() {
        delete desktop_;
        desktop_ = nullptr;
    }

    void SetUp() override {
        DESKTOP_OR_SKIP(*desktop_);
        desktop_->stopTray();
        ASSERT_TRUE(PanelFolders::create(PanelFolders::settingsFolder()));
        ASSERT_TRUE(PanelFolders::create(PanelFolders::archiveFolder()));
        ASSERT_TRUE(ArchiveSettingsStore::save(ArchiveSettings::defaults()));
    }

    void TearDown() override {
        if (panel_.state() != QProcess::NotRunning) {
            panel_.terminate();
            if (!panel_.waitForFinished(10000))
                panel_.kill();
            panel_.waitForFinished(10000);
        }
        for (qint64 pid : others_)
            ::kill(pid_t(pid), SIGKILL);
    }

    DesktopSession& desktop() { return *desktop_; }

    // Stores `settings` and starts the panel on the desktop at `scale`; its main window once the splash has
    // gone.
    std::optional<Window> startPanel(double scale = 1.0) {
        if (!PanelSettingsStore::save(settings))
            return std::nullopt;
        panel_.setProcessEnvironment(desktop().environment(scale));
        panel_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        panel_.setStandardOutputFile(QProcess::nullDevice());
        panel_.start(program("CPL_VKP417_Lift"), {});
        if (!panel_.waitForStarted(10000))
            return std::nullopt;
        main_ = desktop().waitForWindow(panel_.processId(), PanelText::mainCaption, 20000);
        return main_;
    }

    qint64 pid() const { return panel_.processId(); }
    // Whether the panel still runs after `milliseconds` more.
    bool stillRunning(int milliseconds) { return !panel_.waitForFinished(milliseconds); }

    void clickMain(int id) { desktop().click(*main_, mainWindowPlace(id)); }

    std::optional<Window> panelWindow(const QString& title, int milliseconds = 10000) {
        return desktop().waitForWindow(pid(), title, milliseconds);
    }

    // Whether `upper` lies above `lower` in the window manager's stack.
    bool above(Window upper, Window lower) const {
        const std::vector<Window> stack = desktop_->stacking();
        const auto u = std::find(stack.begin(), stack.end(), upper);
        const auto l = std::find(stack.begin(), stack.end(), lower);
        return u != stack.end() && l != stack.end() && u > l;
    }

    bool staysOnTop(Window window) const {
        return desktop_->netWmState(window).contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
    }

    // Opens the settings window from the main window, clicks each control in turn, then "Сохранить и выйти".
    void changeSettings(std::initializer_list<int> clicks) {
        clickMain(MainWindowControl::settings);
        const std::optional<Window> window = panelWindow(kSettingsTitle);
        ASSERT_TRUE(window);
        std::vector<int> ids(clicks);
        ids.push_back(SettingsDlgControl::saveAndExit);
        const SettingsPlaces places = settingsPlaces(settings, ids);
        ASSERT_EQ(desktop().geometry(*window).size(), places.size)
            << "the settings window here is not the panel's: its controls lie elsewhere";
        for (int id : ids)
            desktop().click(*window, places.centres.at(id));
        ASSERT_TRUE(DesktopSession::eventually([&] { return !desktop().viewable(*window); }, 5000));
    }

    static DesktopSession* desktop_;
    PanelSettings settings = PanelSettings::defaults();
    QProcess panel_;
    std::optional<Window> main_;
    std::vector<qint64> others_;
};

DesktopSession* PanelOnDesktop::desktop_ = nullptr;

// A screen of 1600 by 1000 pixels scaled by 1.5 is large enough: the panel opens its main window after the
// splash, without the question about a small screen (Qt gives such a screen as 1067 by 667).
TEST_F(PanelOnDesktop, AScaledLargeScreenStartsWithoutTheScreenQuestion) {
    const std::optional<Window> main = startPanel(1.5);
    ASSERT_TRUE(main) << "no main window: the panel asked about the screen or did not start";
    for (Window window : desktop().windowsOf(pid()))
        EXPECT_EQ(desktop().title(window), PanelText::mainCaption) << "a window besides the main window";
}

// "Поверх всех окон" ticked and saved, then unticked and saved: each time the panel goes on running with its
// main window shown, above all other windows or not, and records on; only "Выход" ends it, with status 0 and
// the recording finished (no temporary file left).
TEST_F(PanelOnDesktop, StayOnTopTakesEffectAndThePanelGoesOnRunning) {
    ArchiveSettings archive = ArchiveSettings::defaults();
    archive.nAutoRecord = 1;
    archive.nInterval = 1;
    ASSERT_TRUE(ArchiveSettingsStore::save(archive));
    const QString temporary = PanelFolders::archiveFolder() + '/' + ArchiveFileName::temporary();
    const std::optional<Window> main = startPanel();
    ASSERT_TRUE(main);
    EXPECT_FALSE(staysOnTop(*main));
    ASSERT_TRUE(DesktopSession::eventually([&] { return QFile::exists(temporary); }));

    changeSettings({SettingsDlgControl::topMost});
    EXPECT_TRUE(stillRunning(1500))
        << "the panel ended when the settings window applied \"Поверх всех окон\"";
    ASSERT_TRUE(desktop().viewable(*main));
    EXPECT_TRUE(DesktopSession::eventually([&] { return staysOnTop(*main); }, 3000));

    changeSettings({SettingsDlgControl::topMost});
    EXPECT_TRUE(stillRunning(1500));
    ASSERT_TRUE(desktop().viewable(*main));
    EXPECT_TRUE(DesktopSession::eventually([&] { return !staysOnTop(*main); }, 3000));

    clickMain(MainWindowControl::exitButton);
    ASSERT_TRUE(panel_.waitForFinished(10000));
    EXPECT_EQ(panel_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(panel_.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(temporary));
}

// The archive browser, the settings window and the about box name the main window as their owner, the
// search window the settings window, and the browser stays in front of the main window when the main
// window is clicked.
TEST_F(PanelOnDesktop, OwnedWindowsStayInFrontOfTheMainWindow) {
    SimulatorProcess relay;
    ASSERT_FALSE(relay.link().isEmpty());
    PanelSettings::setText(settings.wComPort, relay.link());
    settings.bTopMost = 1;
    const std::optional<Window> main = startPanel();
    ASSERT_TRUE(main);

    clickMain(MainWindowControl::database);
    const std::optional<Window> browser = panelWindow(kBrowserTitle);
    ASSERT_TRUE(browser);
    EXPECT_EQ(desktop().transientFor(*browser), main);
    EXPECT_TRUE(above(*browser, *main));
    clickMain(MainWindowControl::clock); // the window manager raises the main window and gives it the focus
    EXPECT_FALSE(DesktopSession::eventually([&] { return !above(*browser, *main); }, 1000))
        << "the browser dropped behind the main window";

    clickMain(MainWindowControl::settings);
    const std::optional<Window> settingsWindow = panelWindow(kSettingsTitle);
    ASSERT_TRUE(settingsWindow);
    EXPECT_EQ(desktop().transientFor(*settingsWindow), main);
    EXPECT_TRUE(above(*settingsWindow, *main));
    desktop().key(QStringLiteral("Escape")); // does nothing in the settings window
    const SettingsPlaces places =
        settingsPlaces(settings, {SettingsDlgControl::search, SettingsDlgControl::close});
    ASSERT_EQ(desktop().geometry(*settingsWindow).size(), places.size);
    desktop().click(*settingsWindow, places.centres.at(SettingsDlgControl::search));
    const std::optional<Window> search = panelWindow(ScanText::searchTitle);
    ASSERT_TRUE(search);
    EXPECT_EQ(desktop().transientFor(*search), settingsWindow);
    EXPECT_TRUE(above(*search, *settingsWindow));
    desktop().key(QStringLiteral("Escape")); // "Отмена"
    ASSERT_TRUE(DesktopSession::eventually([&] { return !desktop().viewable(*search); }, 5000));
    desktop().click(*settingsWindow, places.centres.at(SettingsDlgControl::close));
    ASSERT_TRUE(DesktopSession::eventually([&] { return !desktop().viewable(*settingsWindow); }, 5000));

    clickMain(MainWindowControl::about);
    const std::optional<Window> about = panelWindow(kAboutTitle);
    ASSERT_TRUE(about);
    EXPECT_EQ(desktop().transientFor(*about), main);
    EXPECT_TRUE(above(*about, *main));
    desktop().key(QStringLiteral("Escape"));
    EXPECT_TRUE(DesktopSession::eventually([&] { return !desktop().viewable(*about); }, 5000));
    EXPECT_TRUE(stillRunning(0));
}

// With "Поверх всех окон" on, the configurator that "Параметры ВКП" starts comes in front of the panel: the
// panel stays on top only again once the configurator has ended.
TEST_F(PanelOnDesktop, ConfiguratorComesInFrontOfAPanelThatStaysOnTop) {
    settings.bTopMost = 1;
    const std::optional<Window> main = startPanel();
    ASSERT_TRUE(main);
    EXPECT_TRUE(staysOnTop(*main));

    clickMain(MainWindowControl::deviceParameters);
    std::optional<Window> configurator;
    ASSERT_TRUE(DesktopSession::eventually(
        [&] {
            for (Window window : desktop().stacking())
                if (desktop().title(window) == kConfiguratorTitle && desktop().viewable(window))
                    configurator = window;
            return configurator.has_value();
        },
        20000))
        << "the configurator did not open";
    const qint64 configuratorPid =
        desktop()
            .tool("xprop", {"-notype", "-id", QString::number(*configurator), "_NET_WM_PID"})
            .section('=', 1)
            .trimmed()
            .toLongLong();
    ASSERT_GT(configuratorPid, 0);
    others_.push_back(configuratorPid);
    EXPECT_TRUE(DesktopSession::eventually([&] { return above(*configurator, *main); }, 3000))
        << "the configurator stays behind the panel";
    EXPECT_FALSE(staysOnTop(*main));

    ::kill(pid_t(configuratorPid), SIGTERM);
    EXPECT_TRUE(DesktopSession::eventually([&] { return staysOnTop(*main); }, 5000))
        << "the panel does not stay on top again after the configurator";
}

// A termination signal while the port's error box of "Подключиться" is open (the box runs inside the open
// of the port, which holds the link) ends the panel as "Выход" does, instead of leaving it waiting for
// the link it holds itself.
TEST_F(PanelOnDesktop, TerminationWhileThePortsErrorBoxIsOpenEndsThePanel) {
    PanelSettings::setText(settings.wComPort, testenv::home() + "/no-such-port");
    const std::optional<Window> main = startPanel();
    ASSERT_TRUE(main);
    clickMain(MainWindowControl::connectButton);
    std::optional<Window> box;
    ASSERT_TRUE(DesktopSession::eventually([&] {
        for (Window window : desktop().windowsOf(pid()))
            if (window != *main && desktop().transientFor(window) == main)
                box = window;
        return box.has_value();
    })) << "no box about the port";
    ::kill(pid_t(pid()), SIGTERM);
    ASSERT_TRUE(panel_.waitForFinished(5000)) << "the panel did not end on SIGTERM with the box open";
    EXPECT_EQ(panel_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(panel_.exitCode(), 0);
}

// Started before the notification area exists (as at log-on), the panel shows its icon once one appears.
TEST_F(PanelOnDesktop, TrayIconAppearsWhenTheNotificationAreaStartsLater) {
    const std::optional<Window> main = startPanel();
    ASSERT_TRUE(main);
    if (!desktop().startTray())
        GTEST_SKIP() << "no notification area (trayer) on this desktop";
    const qint64 tray = *desktop().trayProcess();
    const auto embedded = [&] {
        const QString ours = desktop().tool("xdotool", {"search", "--pid", QString::number(pid())});
        const QString trays = desktop().tool("xdotool", {"search", "--pid", QString::number(tray)});
        for (const QString& trayWindow : trays.split('\n', Qt::SkipEmptyParts)) {
            const QString tree = desktop().tree(trayWindow.toULongLong());
            for (const QString& window : ours.split('\n', Qt::SkipEmptyParts))
                if (window.toULongLong() != *main &&
                    tree.contains(QStringLiteral("0x%1 ").arg(window.toULongLong(), 0, 16)))
                    return true;
        }
        return false;
    };
    EXPECT_TRUE(DesktopSession::eventually(embedded, 5000))
        << "no icon of the panel in the notification area";
}

} // namespace
