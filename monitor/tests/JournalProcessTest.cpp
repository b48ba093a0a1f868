// vkp-monitor as a process reading a relay's journal: a Mosquitto broker of the test's own, the relay
// simulator on a pseudo-terminal and a subscriber.

#include "MonitorProgram.h"
#include "MosquittoBroker.h"
#include "MqttSubscriber.h"
#include "QStringPrinter.h"
#include "SimulatorProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs the monitor twice over one simulated relay and checks that each journal entry reaches the
// broker once, restart included. The fixture owns the broker, a temporary folder and the monitor
// process; publishesEachEntryOnce writes the configuration, then starts, stops and restarts the
// monitor on the same state folder. One subscriber stays connected over both runs, so its message
// list is the record of everything published, and an index into that list separates the second run
// from the first. The two tests differ in where the monitor keeps its journal file.
constexpr int kWait = 40000; // ms: generous, only for "does it come at all"
const QString kJournal = QStringLiteral("lifts/lift1/journal");

class JournalProcessTest : public ::testing::Test {
protected:
    MosquittoBroker broker_;
    QTemporaryDir dir_;
    MonitorProgram monitor_;

    void SetUp() override { ASSERT_TRUE(broker_.start()); }
    // Runs also when an ASSERT has ended the test early, so the monitor does not outlive the
    // broker and the folder it uses.
    void TearDown() override { stopMonitor(); }

    // One relay on one line; `archive` is the [archive] section, none when empty.
    QString writeConfig(const QString& port, const QString& archive) {
        // All values go into one arg() call, which replaces in a single pass: a percent sign in a
        // path or URL is not taken for a place marker.
        const QString text = QStringLiteral("[broker]\nurl=%1\nclient_id=house\nprefix=lifts\n%2"
                                            "[line.east]\nport=%3\nread_budget=50\njournal_interval=0\n"
                                            "[relay.lift1]\nline=east\naddress=1\n")
                                 .arg(broker_.url(), archive.isEmpty() ? QString() : "[archive]\nfolder=" + archive + '\n', port);
        const QString path = dir_.filePath("monitor.ini");
        // Closed and flushed by its destructor on return, so the monitor started afterwards finds
        // the whole text.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    void startMonitor(const QString& config) {
        // Both runs get the same state folder; what the first one kept is there for the second.
        ASSERT_TRUE(monitor_.run(config, dir_.filePath("state")));
    }
    void stopMonitor() {
        if (monitor_.state() == QProcess::NotRunning)
            return;
        // Asks the process to end by itself first and kills it only after 30 seconds; the last
        // wait lets a killed process go before the test continues.
        monitor_.terminate();
        if (!monitor_.waitForFinished(30000))
            monitor_.kill();
        monitor_.waitForFinished(10000);
    }

    static QJsonObject json(const MqttMessage& message) { return QJsonDocument::fromJson(message.payload).object(); }
    static auto entry(int number) {
        return [=](const MqttMessage& m) { return m.topic == kJournal && json(m)["number"] == number; };
    }
    // The alarm numbers of the journal's entries published from message `from` on.
    static std::vector<int> published(const MqttSubscriber& subscriber, std::size_t from) {
        // An entry without a number counts as 0, so it spoils the expected list instead of
        // dropping out of it.
        std::vector<int> numbers;
        const std::vector<MqttMessage> messages = subscriber.messages();
        for (std::size_t i = from; i < messages.size(); ++i)
            if (messages[i].topic == kJournal)
                numbers.push_back(json(messages[i])["number"].toInt());
        return numbers;
    }

    // Two runs of the monitor over one relay: every entry once, the second run only the alarm that came in it.
    void publishesEachEntryOnce(const QString& archive, const QString& journalFile) {
        SimulatorProcess relay;
        ASSERT_EQ(relay.command("alarm 1 150"), "ok");
        const QString config = writeConfig(relay.link(), archive);
        MqttSubscriber subscriber(broker_.port(), "lifts/#");
        startMonitor(config);
        const auto old = subscriber.waitFor(entry(1), 0, kWait);
        ASSERT_TRUE(old) << "the alarm in the journal at start";
        // The simulator's raw 150 is published as 15.0, in tenths.
        EXPECT_DOUBLE_EQ(json(*old)["value"].toDouble(), 15.0);
        EXPECT_EQ(json(*old)["name"].toString(), QStringLiteral("максимальный ток фазы"));
        EXPECT_TRUE(json(*old)["stamp_minutes"].isDouble());

        ASSERT_EQ(relay.command("alarm 3 40"), "ok");
        ASSERT_TRUE(subscriber.waitFor(entry(3), 0, kWait)) << "the alarm raised while the monitor runs";
        // Waits for two entries, since the search starts at message 0 and may meet an earlier
        // summary that holds only the first alarm.
        const auto last = subscriber.waitFor([](const MqttMessage& m) {
            return m.topic == kJournal + "/last" && json(m)["entries"].toArray().size() == 2;
        }, 0, kWait);
        ASSERT_TRUE(last);
        EXPECT_TRUE(json(*last)["unread"].toArray().isEmpty());
        stopMonitor();
        EXPECT_EQ(published(subscriber, 0), (std::vector<int>{1, 3}));
        // Connected after the monitor has ended, so only a message retained by the broker can
        // reach it.
        MqttSubscriber later(broker_.port(), kJournal + "/last");
        const auto kept = later.latest(kJournal + "/last");
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->retained);
        EXPECT_EQ(json(*kept)["entries"].toArray().size(), 2);
        struct stat file {};
        ASSERT_EQ(::stat(journalFile.toLocal8Bit().constData(), &file), 0) << journalFile.toStdString();
        // The mask 077 covers the rights of group and others: mode 0600 gives 0, mode 0644 would
        // give 044.
        EXPECT_EQ(file.st_mode & 077, 0u);

        // Taken while no monitor runs; messages from this index on are counted as the second
        // run's.
        const std::size_t restart = subscriber.count();
        startMonitor(config);
        ASSERT_EQ(relay.command("alarm 5"), "ok");
        ASSERT_TRUE(subscriber.waitFor(entry(5), restart, kWait));
        // Alarms 1 and 3 are still in the relay's ring, so the second run reads them again and has
        // to recognise them from its file.
        EXPECT_EQ(published(subscriber, restart), std::vector<int>{5}) << "nothing published again after the restart";
    }
};

TEST_F(JournalProcessTest, PublishesEachEntryOnceAcrossARestartBesideTheArchive) {
    const QString archive = dir_.filePath("archive");
    publishesEachEntryOnce(archive, archive + "/lift1.journal.json");
}

TEST_F(JournalProcessTest, WithoutAnArchiveKeepsTheJournalInTheStateFolder) {
    publishesEachEntryOnce({}, dir_.filePath("state/vkp-monitor/lift1.journal.json"));
}

} // namespace
