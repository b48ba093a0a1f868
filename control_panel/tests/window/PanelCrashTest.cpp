// The real panel ended from outside while it records the relay simulator's values. Killed with SIGKILL, it
// leaves its temporary archive file, which the next start finishes under its date with every whole record
// written before the kill. Ended by SIGTERM, SIGHUP or SIGINT, it ends as "Выход" does: the recording
// finished, the power choices stored.
#include "archive/ArchiveFileName.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveSettingsStore.h"
#include "platform/PanelFolders.h"
#include "settings/PanelSettingsStore.h"
#include "SimulatorProcess.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Polls the condition every 20 ms and gives up after the deadline. The condition is tested before
// the time, so one that already holds succeeds at once. No event loop runs here, so it suits
// conditions on files and processes rather than on Qt signals.
bool eventually(const std::function<bool()>& condition, int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The panel as a user starts it, connecting and recording by itself, on an offscreen screen large enough
// that the start-up asks nothing.
class PanelProcess {
public:
    explicit PanelProcess(const QString& screenConfig) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The environment has to be set before start(), as the process takes it over when it is
        // launched. The screen file must exist by then too, which SetUp() sees to.
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screenConfig);
        process_.setProcessEnvironment(environment);
        process_.start(program("CPL_VKP417_Lift"), {});
    }
    // A failed assertion leaves the test early, and the destructor then still ends the panel.
    // After a normal end it does nothing.
    ~PanelProcess() { kill(); }
    bool started() { return process_.waitForStarted(10000); }
    // The state is checked first because processId() is 0 when nothing runs, and kill() with
    // process 0 would signal the test's own process group. Waiting afterwards collects the
    // process, so exitStatus() can be read.
    void kill() {
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(10000);
    }
    QProcess& process() { return process_; }
    void signal(int number) { ::kill(pid_t(process_.processId()), number); }

private:
    QProcess process_;
};

// A relay simulator, and the panel's settings to connect to it and record every second at start.
class PanelCrash : public testing::Test {
protected:
    // The relay starts first because its link goes into the saved settings. Registers 100 and 114
    // get known values that the archive records must show as nValue[0] and nValue[14].
    void SetUp() override {
        relay = std::make_unique<SimulatorProcess>();
        ASSERT_EQ(relay->command("set 100 123"), "ok");
        ASSERT_EQ(relay->command("set 114 231"), "ok");

        PanelSettings settings = PanelSettings::defaults();
        PanelSettings::setText(settings.wComPort, relay->link());
        settings.bAutoConnect = 1;
        ASSERT_TRUE(PanelSettingsStore::save(settings));
        ArchiveSettings archive = ArchiveSettings::defaults();
        archive.nAutoRecord = 1;
        archive.nInterval = 1;
        ASSERT_TRUE(ArchiveSettingsStore::save(archive));
        QDir(folder).removeRecursively();

        QFile config(screenConfig);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens":[{"name":"big","x":0,"y":0,"width":1600,"height":1000,"logicalDpi":96,)"
                     R"("logicalBaseDpi":96,"dpr":1}]})");
    }

    std::unique_ptr<SimulatorProcess> relay;
    // The declaration order matters below: temporary is built from folder, and screenConfig from
    // screens, whose directory is removed together with the fixture.
    const QString folder = PanelFolders::archiveFolder();
    const QString temporary = folder + '/' + ArchiveFileName::temporary();
    QTemporaryDir screens;
    const QString screenConfig = screens.filePath("screen.json");
};

TEST_F(PanelCrash, KilledWhileRecordingItsFileIsFinishedAtTheNextStart) {
    {
        PanelProcess panel(screenConfig);
        ASSERT_TRUE(panel.started());
        // Three whole records make 48 + 3 × 196 = 636 bytes, so there is something to recover when
        // the kill comes.
        ASSERT_TRUE(eventually([&] { return QFile(temporary).size() >= 48 + 3 * 196; }))
            << panel.process().readAllStandardError().toStdString();
        panel.kill();
        EXPECT_EQ(panel.process().exitStatus(), QProcess::CrashExit);
    }
    // The integer division drops a record cut off by the kill: a file of 700 bytes would count as
    // 3 records, and the finished file would then have to be 636 bytes long.
    const qint64 whole = (QFile(temporary).size() - 48) / 196;
    const QDate today = QDate::currentDate();
    const QString recovered = folder + '/' + ArchiveFileName::dated({today.day(), today.month(), today.year()}, 0);
    {
        PanelProcess panel(screenConfig);
        ASSERT_TRUE(panel.started());
        ASSERT_TRUE(eventually([&] { return QFile::exists(recovered); }))
            << panel.process().readAllStandardError().toStdString();
    }
    EXPECT_EQ(QFile(recovered).size(), 48 + whole * 196);
    const ArchiveLoad loaded = ArchiveFolder::load(recovered);
    ASSERT_EQ(qint64(loaded.records.size()), whole);
    // The first record follows the connection at once, before the first poll has completed.
    for (const _tagSTRUCT_DATA& record : loaded.records) {
        // A record from before the first poll holds zeros, so the current tells which kind it is.
        // Both values have to agree, since a record with only one of them would mix two states of
        // the reading.
        const bool polled = record.nValue[0] != 0;
        EXPECT_EQ(record.nValue[0], polled ? 123 : 0);
        EXPECT_EQ(record.nValue[14], polled ? 231 : 0);
    }
    EXPECT_EQ(loaded.records.back().nLink, 1);
    EXPECT_EQ(loaded.records.back().nValue[0], 123);
}

TEST_F(PanelCrash, TerminationSignalsEndThePanelAsExitDoes) {
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        // Each round starts from an empty folder, as it later expects exactly one finished file.
        QDir(folder).removeRecursively();
        {
            // The stored choice is removed so that finding it afterwards shows that this run wrote
            // it. The block ends the QSettings object, which writes the removal out before the
            // panel starts.
            QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
            store.remove(QStringLiteral("settings/pow1"));
        }
        PanelProcess panel(screenConfig);
        ASSERT_TRUE(panel.started());
        ASSERT_TRUE(eventually([&] { return QFile(temporary).size() >= 48 + 3 * 196; }))
            << panel.process().readAllStandardError().toStdString();
        panel.signal(number);
        ASSERT_TRUE(panel.process().waitForFinished(20000)) << "does it end at all";
        // A signal left to its default action would end the process as a crash. A normal exit with
        // code 0 shows that the panel caught it and closed down by itself.
        EXPECT_EQ(panel.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(panel.process().exitCode(), 0);

        EXPECT_FALSE(QFile::exists(temporary));
        const QStringList finished = QDir(folder).entryList({"*.db"}, QDir::Files);
        ASSERT_EQ(finished.size(), 1) << finished.join(' ').toStdString();
        QProcess check;
        // The archive tool checks the finished file independently of the panel, and the load below
        // confirms that the three records waited for are in it.
        check.start(program("vkp-archive"), {"check", folder + '/' + finished[0]});
        ASSERT_TRUE(check.waitForFinished(20000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        EXPECT_GE(ArchiveFolder::load(folder + '/' + finished[0]).records.size(), 3u);
        QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
        EXPECT_TRUE(store.contains(QStringLiteral("settings/pow1"))) << "the power choices are stored";
    }
}

} // namespace
