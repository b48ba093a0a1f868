/*
 * Runs PanelStartup from the command line to the end of the main window and checks which step
 * stops it and what it leaves behind. The fixture supplies the steps as lambdas that record their
 * calls and drive real dialogs, while message boxes are scripted. Together the tests fix the
 * order: the first argument is judged before the lock, the lock before trace and splash, the
 * splash before the password, and the password before the main window. Settings reach the run
 * through the persistent store, so the fixture clears it before and after each test.
 */
#include "app/PanelStartup.h"
#include "settings/AutostartEntry.h"
#include "app/CCPL_VKP417Dlg.h"
#include "app/CInitialDlg.h"
#include "app/StartupScreen.h"
#include "ControlName.h"
#include "session/MainWindowControls.h"
#include "settings/PanelSettingsStore.h"
#include "resources/PanelStrings.h"
#include "settings/PasswordVerifier.h"
#include "ScriptedMessageBoxes.h"
#include "platform/SingleInstanceLock.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// sync() writes the clearing out at once instead of leaving it to a later moment.
void clearStore() {
    QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
    store.clear();
    store.sync();
}

// The start sequence with real windows driven by the test: the splash ends by its timer at once and
// the main window is closed with "Выход".
class PanelStartupTest : public testing::Test {
protected:
    void SetUp() override {
        clearStore();
        // An autostart entry or data folder left by an earlier test could let the existence checks
        // pass without this run having done anything.
        QFile::remove(AutostartEntry::defaultEntryPath());
        QDir(testenv::dataHome() + "/Tarvesk").removeRecursively();
        places = {testenv::runtimeDir() + "/startup-lock", AutostartEntry::defaultEntryPath(),
                  QStringLiteral("/opt/tarvesk/CPL_VKP417_Lift")};
    }
    void TearDown() override { clearStore(); }

    // The lambdas capture the fixture and report through its fields, so they must not be called
    // after it is gone. run() meets this by keeping its PanelStartup local.
    PanelStartup::Steps steps() {
        PanelStartup::Steps s;
        s.startTrace = [this] { ++traceStarts; };
        // prepare() can refuse before a window opens, and that counts as a refused splash just
        // like a result other than Accepted. onTimer() is called by hand, so the test does not
        // wait for the real timer.
        s.runSplash = [this] {
            ++splashRuns;
            CInitialDlg splash(boxes, surroundings);
            if (!splash.prepare())
                return false;
            splash.open();
            splash.onTimer();
            return splash.result() == QDialog::Accepted;
        };
        s.askPassword = [this] {
            ++passwordQuestions;
            return passwordEntry;
        };
        s.runMainWindow = [this](PanelSettings& settings) {
            // The hook runs before the lock is probed, so a test can end another copy first and
            // then see whether this run holds the lock by itself.
            if (whileMainWindowOpens)
                whileMainWindowOpens();
            SingleInstanceLock other(places.lockFile);
            // A second acquire() has to fail while the run holds the lock, hence the negation.
            lockHeldDuringMainWindow = !other.acquire();
            mainWindowAddress = settings.nDevAddress;
            CCPL_VKP417Dlg window(settings, boxes);
            window.open();
            mainWindowShown = window.isVisible();
            window.findChild<QPushButton*>(controlName(MainWindowControl::exitButton))->click();
            mainWindowClosed = !window.isVisible();
        };
        return s;
    }

    // Puts the program path in front, as in a real argument list, so a test names just what
    // follows it. Each call builds a new PanelStartup, but the counters and flags of the fixture
    // carry on from one call to the next within a test.
    StartOutcome run(const QStringList& arguments) {
        PanelStartup startup(boxes, places, steps());
        QStringList all{places.program};
        all += arguments;
        return startup.run(all);
    }

    PanelStartup::Places places;
    // With this 1280 by 1024 screen the splash asks nothing; tests replace the screen size to
    // bring up the question.
    CInitialDlg::Surroundings surroundings{{1280, 1024},
                                           {1280, 1000},
                                           CInitialDlg::current().settingsFolder,
                                           CInitialDlg::current().archiveFolder};
    ScriptedMessageBoxes boxes;
    // No value stands for a cancelled question, which is also the state each test starts in.
    std::optional<QString> passwordEntry;
    int traceStarts = 0;
    int splashRuns = 0;
    int passwordQuestions = 0;
    bool lockHeldDuringMainWindow = false;
    std::function<void()> whileMainWindowOpens;
    bool mainWindowShown = false;
    bool mainWindowClosed = false;
    int mainWindowAddress = 0;
};

TEST_F(PanelStartupTest, PlainStartRunsTheMainWindowAndReleasesTheLock) {
    EXPECT_EQ(run({}), StartOutcome::MainWindowClosed);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(splashRuns, 1);
    EXPECT_EQ(passwordQuestions, 0);
    EXPECT_EQ(traceStarts, 0);
    EXPECT_TRUE(mainWindowShown);
    EXPECT_TRUE(mainWindowClosed);
    EXPECT_TRUE(lockHeldDuringMainWindow);
    EXPECT_EQ(mainWindowAddress, 1); // defaults without stored settings
    EXPECT_TRUE(QDir(CInitialDlg::current().archiveFolder).exists());
    // Fails if run() returned with the lock still taken.
    SingleInstanceLock after(places.lockFile);
    EXPECT_TRUE(after.acquire());
}

TEST_F(PanelStartupTest, UnknownFirstArgumentShowsTheUsageAndEnds) {
    // Case counts, so -COPY is unknown, and a valid -copy in second place does not rescue an
    // unknown first argument.
    for (const QStringList& arguments : {QStringList{"-COPY"}, QStringList{"-x", "-copy"}}) {
        boxes.boxes.clear();
        // With the lock already taken, a start that checked it first would return SecondCopy
        // instead of UsageShown. This lock ends with each pass of the loop, so the next pass can
        // take it again.
        SingleInstanceLock other(places.lockFile);
        ASSERT_TRUE(other.acquire()); // no lock is taken before the usage box
        EXPECT_EQ(run(arguments), StartOutcome::UsageShown);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("CPL_VKP417_Lift"));
        EXPECT_EQ(boxes.boxes[0].text,
                  QStringLiteral("Использование:\r\n     cpl_vkp417_lift.exe [-комманда]\r\n\r\nКомманды:\r\n"
                                 "     -copy : позволяет запускать несколько копий программы;\r\n"
                                 "     -debug : активировать режим отладки;\r\n"));
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Information);
        EXPECT_EQ(splashRuns, 0);
    }
}

TEST_F(PanelStartupTest, SecondCopyIsRefusedUnlessCopyIsGiven) {
    SingleInstanceLock firstCopy(places.lockFile);
    ASSERT_TRUE(firstCopy.acquire());
    // -debug is a known argument but does not permit a second copy. The trace count of 0 below
    // shows that the refusal comes before the trace starts.
    for (const QStringList& arguments : {QStringList{}, QStringList{"-debug"}}) {
        boxes.boxes.clear();
        EXPECT_EQ(run(arguments), StartOutcome::SecondCopy);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("CPL_VKP417_Lift"));
        EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Обнаружен запуск второй копии. Запуск невозможен."));
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    }
    EXPECT_EQ(splashRuns, 0);
    EXPECT_EQ(traceStarts, 0);

    boxes.boxes.clear();
    // -x is ignored behind -copy, while as the first argument it brings the usage box.
    EXPECT_EQ(run({"-copy", "-x"}), StartOutcome::MainWindowClosed);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(mainWindowShown);
}

// A copy started with "-copy" holds the lock as well, so a plain start beside it is refused even when the
// first copy has ended.
TEST_F(PanelStartupTest, CopyHoldsTheLockWhileItRuns) {
    auto firstCopy = std::make_unique<SingleInstanceLock>(places.lockFile);
    ASSERT_TRUE(firstCopy->acquire());
    // By the time this runs, the copy has already passed the lock step beside the first one. After
    // the reset, the probe in runMainWindow can fail just because the copy holds the lock itself.
    whileMainWindowOpens = [&firstCopy] { firstCopy.reset(); }; // the first copy ends
    EXPECT_EQ(run({"-copy"}), StartOutcome::MainWindowClosed);
    EXPECT_TRUE(lockHeldDuringMainWindow);
    SingleInstanceLock after(places.lockFile);
    EXPECT_TRUE(after.acquire());
}

TEST_F(PanelStartupTest, DebugStartsTheTraceAndRunsAsUsual) {
    EXPECT_EQ(run({"-debug"}), StartOutcome::MainWindowClosed);
    EXPECT_EQ(traceStarts, 1);
    EXPECT_TRUE(mainWindowShown);
}

TEST_F(PanelStartupTest, StoredSettingsReachTheMainWindow) {
    PanelSettings stored = PanelSettings::defaults();
    stored.nDevAddress = 42;
    ASSERT_TRUE(PanelSettingsStore::save(stored));
    EXPECT_EQ(run({}), StartOutcome::MainWindowClosed);
    EXPECT_EQ(mainWindowAddress, 42);
}

TEST_F(PanelStartupTest, AutostartEntryFollowsTheStoredFlag) {
    PanelSettings stored = PanelSettings::defaults();
    stored.bAutostart = 1;
    ASSERT_TRUE(PanelSettingsStore::save(stored));
    run({});
    ASSERT_TRUE(QFile::exists(places.autostartEntry));
    QFile entry(places.autostartEntry);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The newlines on both sides pin the whole line: the program path in quotes with no argument
    // behind it.
    EXPECT_TRUE(entry.readAll().contains("\nExec=\"/opt/tarvesk/CPL_VKP417_Lift\"\n"));

    stored.bAutostart = 0;
    ASSERT_TRUE(PanelSettingsStore::save(stored));
    // A cleared flag has to delete the entry that the previous run wrote, otherwise the program
    // would go on starting with the session.
    run({});
    EXPECT_FALSE(QFile::exists(places.autostartEntry));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PanelStartupTest, SplashRefusalEndsBeforeThePassword) {
    PanelSettings stored = PanelSettings::defaults();
    stored.bPassword = 1;
    // Bit 1 asks at the start, so the 0 questions below are due to the splash refusal and not to
    // missing protection.
    stored.nAskPassword = 1u << 1;
    ASSERT_TRUE(PanelSettingsStore::save(stored));
    surroundings.screen = {1280, 720};
    boxes.answerNext(QMessageBox::No);
    EXPECT_EQ(run({}), StartOutcome::SplashRefused);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("(1280 x 720)")));
    EXPECT_EQ(passwordQuestions, 0);
    EXPECT_FALSE(mainWindowShown);
    SingleInstanceLock after(places.lockFile);
    EXPECT_TRUE(after.acquire());
}

// A scaled desktop starts as its screen's own pixels say: a 1600 by 1000 screen at 1.5 asks nothing, a
// 1280 by 720 one at 1.5 asks with its own size.
TEST_F(PanelStartupTest, AScaledScreenIsAskedAboutByItsOwnPixels) {
    surroundings.screen = StartupScreen::resolution({1067, 667}, 1.5);
    EXPECT_EQ(run({}), StartOutcome::MainWindowClosed);
    EXPECT_TRUE(boxes.boxes.empty());
    // 853 x 1.5 is 1279.5 and 480 x 1.5 is 720, so the box has to name 1280 x 720 and not the
    // scaled 853 x 480.
    surroundings.screen = StartupScreen::resolution({853, 480}, 1.5);
    boxes.answerNext(QMessageBox::No);
    EXPECT_EQ(run({}), StartOutcome::SplashRefused);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("(1280 x 720)")));
}

TEST_F(PanelStartupTest, StartPasswordIsAskedOnlyWithBitOne) {
    PanelSettings stored = PanelSettings::defaults();
    stored.bPassword = 1;
    // 0x3C sets bits 2 to 5 and leaves bit 1 clear. passwordEntry has no value yet, so a question
    // asked by mistake would also refuse the start.
    stored.nAskPassword = 0x3C; // every place but the start
    ASSERT_TRUE(PasswordVerifier::store(stored, QStringLiteral("Start-1234")));
    ASSERT_TRUE(PanelSettingsStore::save(stored));
    EXPECT_EQ(run({}), StartOutcome::MainWindowClosed);
    EXPECT_EQ(passwordQuestions, 0);

    // The record still carries the verifier stored above, so changing the mask is enough to turn
    // the question on.
    stored.nAskPassword = 1u << 1;
    ASSERT_TRUE(PanelSettingsStore::save(stored));
    passwordEntry = QStringLiteral("Start-1234");
    EXPECT_EQ(run({}), StartOutcome::MainWindowClosed);
    EXPECT_EQ(passwordQuestions, 1);
}

TEST_F(PanelStartupTest, CancelledOrWrongStartPasswordEndsSilentlyBeforeTheMainWindow) {
    PanelSettings stored = PanelSettings::defaults();
    stored.bPassword = 1;
    stored.nAskPassword = 1u << 1;
    ASSERT_TRUE(PasswordVerifier::store(stored, QStringLiteral("Start-1234")));
    ASSERT_TRUE(PanelSettingsStore::save(stored));
    // A cancelled question and an entry that differs just in the case of its first letter end
    // alike. The fixture counts across both runs, hence 2 questions.
    for (const std::optional<QString>& entry :
         {std::optional<QString>(), std::optional<QString>("start-1234")}) {
        passwordEntry = entry;
        EXPECT_EQ(run({}), StartOutcome::PasswordRefused);
    }
    EXPECT_EQ(passwordQuestions, 2);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(mainWindowShown);
    SingleInstanceLock after(places.lockFile);
    EXPECT_TRUE(after.acquire());
}

} // namespace
