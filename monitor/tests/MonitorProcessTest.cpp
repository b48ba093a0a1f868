// vkp-monitor as a process against real parts: a Mosquitto broker of the test's own, relay simulators on
// pseudo-terminals and a subscriber that reads what the monitor publishes.

#include "MonitorStrings.h"
#include "archive/ArchiveFormat.h"
#include "MonitorProgram.h"
#include "MosquittoBroker.h"
#include "MqttSubscriber.h"
#include "QStringPrinter.h"
#include "EventWait.h"
#include "FileModes.h"
#include "SimulatorProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Drives the whole path from a simulated relay's registers through the monitor to the MQTT
// messages and archive files that come out. A test sets up simulators, writes a configuration that
// names their links, starts the monitor, and then waits for messages that match a predicate. The
// predicates come from the fixture's static helpers, which read the payloads as JSON. Where an
// earlier message could satisfy a wait, the test takes subscriber.count() first and passes it as
// the starting position; 0 accepts what has already arrived. Broker, folder and monitor belong to
// the fixture, so each test has its own.
constexpr int kWait = 40000; // ms: generous, only for "does it come at all"

// The address defaults to 1, so {"lift1", "east"} is enough for the relay of a simulator that has
// just one.
struct RelaySpec {
    QString id;
    QString line;
    int address = 1;
};

// Members are destroyed in reverse order, so monitor_ goes first and kills a process still running
// before its folder is removed and its broker goes away. Keep monitor_ declared last.
class MonitorProcessTest : public ::testing::Test {
protected:
    MosquittoBroker broker_;
    QTemporaryDir dir_;
    MonitorProgram monitor_;

    void SetUp() override { ASSERT_TRUE(broker_.start()); }

    QString archive() const { return dir_.filePath("archive"); }

    // One [line.ID] per simulator link, the relays on them; the archive below the test's folder.
    QString writeConfig(const std::vector<std::pair<QString, QString>>& lines, const std::vector<RelaySpec>& relays,
                        const QString& brokerKeys = {}) {
        // `brokerKeys` lands at the end of the [broker] section, directly before [archive], so it
        // must be empty or end with a newline, as in "state_interval=4\ndeadband=5\n". The
        // three-argument arg() substitutes in one pass, so a percent sign in the folder's path is
        // not taken for a placeholder.
        QByteArray text = QStringLiteral("[broker]\nurl=%1\nclient_id=house\nprefix=lifts\n%3[archive]\nfolder=%2\n")
                              .arg(broker_.url(), archive(), brokerKeys)
                              .toUtf8();
        for (const auto& [id, port] : lines)
            text += QStringLiteral("[line.%1]\nport=%2\nread_budget=50\n").arg(id, port).toUtf8();
        // The first arg() fills %1, which occurs twice, and %2; the second fills the remaining %3.
        // The id thus also ends the name: lift1 is called "Лифт lift1", which the tests compare
        // with the published state.
        for (const RelaySpec& relay : relays)
            text += QStringLiteral("[relay.%1]\nline=%2\naddress=%3\nname=Лифт %1\nsite=Садовая 5\n")
                        .arg(relay.id, relay.line)
                        .arg(relay.address)
                        .toUtf8();
        const QString path = dir_.filePath("monitor.ini");
        // The file is flushed and closed by its destructor on return, so a monitor started with
        // the returned path reads it complete.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    void startMonitor(const QString& config) { ASSERT_TRUE(monitor_.run(config)); }

    // A payload that is not a JSON object, an empty one included, gives an empty object, so a
    // predicate looking for a certain text or number in it simply does not match.
    static QJsonObject json(const MqttMessage& message) { return QJsonDocument::fromJson(message.payload).object(); }
    // A missing or null value comes out as 0, the same as a real zero. Tests that wait for a first
    // reading therefore set a nonzero register and wait for that.
    static double value(const QJsonObject& state, int row) {
        return state["values"].toObject()[QStringLiteral("m%1").arg(row)].toObject()["value"].toDouble();
    }
    // The lambda captures by value because it outlives the temporaries that the tests pass as
    // arguments. The same goes for stateWhere() and event().
    static auto on(const QString& topic, const QByteArray& payload) {
        return [=](const MqttMessage& m) { return m.topic == topic && m.payload == payload; };
    }
    static auto stateWhere(const QString& topic, const std::function<bool(const QJsonObject&)>& holds) {
        return [=](const MqttMessage& m) { return m.topic == topic && holds(json(m)); };
    }
    // The number is given as text but compared as a JSON number: "15" matches 15 in the payload,
    // not the string "15".
    static auto event(const QString& topic, const QString& kind, const QString& number) {
        return [=](const MqttMessage& m) {
            const QJsonObject e = json(m);
            return m.topic == topic && e["event"].toString() == kind && e["number"] == QJsonValue(number.toInt());
        };
    }
};

TEST_F(MonitorProcessTest, PublishesTheHeldRegistersOfEveryRelay) {
    // Two relays on one line, a third on a line of its own.
    SimulatorProcess east({"--relay", "1", "--relay", "7:VKP417:25"});
    SimulatorProcess west({"--relay", "3"});
    struct Held {
        SimulatorProcess& line;
        int address;
        QString id;
        int current;   // register 100: tenths of an ampere
        int voltage;   // register 114: volts
        int frequency; // register 125: tenths of a hertz
    };
    // No two relays share a value for any register, so an answer credited to the wrong address or
    // line shows up. For lift1 the tenths 123 and 498 must be published as 12.3 and 49.8, and the
    // volts as they are.
    Held held[] = {{east, 1, "lift1", 123, 231, 498}, {east, 7, "lift7", 88, 225, 500}, {west, 3, "lift2", 57, 219, 502}};
    // Sends commands such as "@7 set 125 500", where the part after @ picks the relay on that
    // line. All registers are set before the monitor starts, so no wait can meet an older value.
    for (const Held& h : held)
        for (const auto& [reg, v] : {std::pair{100, h.current}, {114, h.voltage}, {125, h.frequency}})
            ASSERT_EQ(h.line.command("@" + std::to_string(h.address) + " set " + std::to_string(reg) + " " +
                                     std::to_string(v)),
                      "ok");
    // Subscribes to everything because the homeassistant/ topics checked below lie outside the
    // "lifts" prefix.
    MqttSubscriber subscriber(broker_.port(), "#");
    startMonitor(writeConfig({{"east", east.link()}, {"west", west.link()}},
                             {{"lift1", "east", 1}, {"lift7", "east", 7}, {"lift2", "west", 3}}));

    EXPECT_TRUE(subscriber.waitFor(on("lifts/status", "online"), 0, kWait));
    for (const Held& h : held) {
        SCOPED_TRACE(h.id.toStdString());
        const QString topic = "lifts/" + h.id + "/state";
        const auto state = subscriber.waitFor(stateWhere(topic, [&](const QJsonObject& s) {
            return s["link"] == "ok" && value(s, 0) != 0;
        }), 0, kWait);
        ASSERT_TRUE(state);
        const QJsonObject s = json(*state);
        EXPECT_DOUBLE_EQ(value(s, 0), h.current / 10.0);
        EXPECT_DOUBLE_EQ(value(s, 14), h.voltage);
        EXPECT_DOUBLE_EQ(value(s, 23), h.frequency / 10.0);
        EXPECT_EQ(s["name"].toString(), "Лифт " + h.id);
        EXPECT_EQ(s["values"].toObject()["m23"].toObject()["unit"].toString(), QStringLiteral("Гц"));
        EXPECT_TRUE(subscriber.waitFor(on("lifts/" + h.id + "/availability", "online"), 0, kWait));
        EXPECT_TRUE(subscriber.waitFor(
            [&](const MqttMessage& m) { return m.topic == "homeassistant/sensor/house_" + h.id + "/m45/config"; }, 0,
            kWait));
    }

    // An alarm raised and cleared on the relay: one event each, and the state lists it meanwhile.
    ASSERT_EQ(east.command("alarm 1 150"), "ok");
    // The command's 150 is in tenths of an ampere, like register 100, so the event must carry
    // 15.0.
    const auto raised = subscriber.waitFor(event("lifts/lift1/event", "raised", "1"), 0, kWait);
    ASSERT_TRUE(raised);
    EXPECT_EQ(json(*raised)["name"].toString(), QStringLiteral("максимальный ток фазы"));
    EXPECT_DOUBLE_EQ(json(*raised)["value"].toDouble(), 15.0);
    EXPECT_TRUE(subscriber.waitFor(stateWhere("lifts/lift1/state", [](const QJsonObject& s) {
        const QJsonArray alarms = s["alarms"].toArray();
        return !alarms.isEmpty() && alarms[0].toObject()["code"] == "Ai^";
    }), 0, kWait));
    ASSERT_EQ(east.command("clear all"), "ok");
    EXPECT_TRUE(subscriber.waitFor(event("lifts/lift1/event", "cleared", "1"), 0, kWait));

    // SIGTERM: every relay offline, then the monitor's own status, and a clean end.
    monitor_.terminate();
    ASSERT_TRUE(monitor_.waitForFinished(30000));
    EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(monitor_.exitCode(), 0);
    // This subscriber joins after the monitor has ended, so it can receive only what the broker
    // retained. Finding "offline" here shows that the last words were published as retained
    // messages and replaced "online".
    MqttSubscriber later(broker_.port(), "lifts/#");
    for (const Held& h : held)
        EXPECT_EQ(later.latest("lifts/" + h.id + "/availability")->payload, "offline");
    EXPECT_EQ(later.latest("lifts/status")->payload, "offline");
    // Each relay's archive is finished: a dated file of the panel's, no temporary file left.
    for (const Held& h : held) {
        const QStringList files = QDir(archive() + '/' + h.id).entryList(QDir::Files);
        EXPECT_EQ(files, QStringList{QDate::currentDate().toString("ddMMyyyy") + ".db"}) << h.id.toStdString();
    }
}

// A firmware-24 lift relay with a broken and a shorted sensor and no timer running: each value it lacks is
// null with its reason, the powers are not discovered, and the device names the model and the firmware.
TEST_F(MonitorProcessTest, PublishesOnlyWhatTheRelayHas) {
    SimulatorProcess relay({"--relay", "1:VKP417L:24"});
    ASSERT_EQ(relay.command("sensor 1 open"), "ok");
    ASSERT_EQ(relay.command("sensor 2 short"), "ok");
    MqttSubscriber subscriber(broker_.port(), "#");
    startMonitor(writeConfig({{"east", relay.link()}}, {{"lift1", "east"}}));
    const auto state = subscriber.waitFor(stateWhere("lifts/lift1/state", [](const QJsonObject& s) {
        return s["link"] == "ok" && !s["values"].toObject()["m0"].toObject()["value"].isNull();
    }), 0, kWait);
    ASSERT_TRUE(state);
    const QJsonObject values = json(*state)["values"].toObject();
    // A missing key reads as undefined, for which isNull() is false. The check therefore demands
    // that the value be present as an explicit null, with the reason beside it.
    const auto nullBecause = [&](int row, const QString& reason) {
        SCOPED_TRACE(row);
        const QJsonObject v = values[QStringLiteral("m%1").arg(row)].toObject();
        EXPECT_TRUE(v["value"].isNull());
        EXPECT_EQ(v["reason"].toString(), reason);
    };
    for (int row = 24; row <= 26; ++row)
        nullBecause(row, MonitorText::reasonTimerNotRunning);
    nullBecause(28, MonitorText::reasonSensorOpen);
    nullBecause(29, MonitorText::reasonSensorShorted);
    for (int row = 31; row <= 45; ++row)
        nullBecause(row, MonitorText::reasonNotForFirmware);
    EXPECT_TRUE(values["m14"].toObject()["value"].isDouble());
    EXPECT_FALSE(json(*state)["motor_relay"].isNull());

    const auto config = [&](const QString& object) {
        return subscriber.latest("homeassistant/sensor/house_lift1/" + object + "/config");
    };
    // The other configs are read below with latest(), which is given no time to wait, so the test
    // relies on m45 being the last of them to arrive. If the publishing order changes, this wait
    // has to change too.
    ASSERT_TRUE(subscriber.waitFor([&](const MqttMessage& m) { return m.topic.endsWith("/m45/config"); }, 0, kWait));
    // An empty payload on a discovery topic tells Home Assistant that there is no such entity, and
    // as a retained message it also removes one left by an earlier run.
    for (int row = 31; row <= 45; ++row)
        EXPECT_TRUE(config(QStringLiteral("m%1").arg(row))->payload.isEmpty()) << row;
    const QJsonObject device = json(*config("m0"))["device"].toObject();
    EXPECT_EQ(device["model"].toString(), QStringLiteral("ВКП-417-01 (лифт)"));
    EXPECT_EQ(device["sw_version"].toString(), "24");
}

// A relay with nothing changing: its state once a state interval, not once a cycle; an alarm at once.
TEST_F(MonitorProcessTest, StatesComeAtTheIntervalAndAlarmsAtOnce) {
    // With a state interval of 4 seconds, the 9 seconds watched below hold two or three states.
    // The test accepts 2 to 4 to allow for timing, while a state published on every cycle would
    // give far more.
    SimulatorProcess relay({"--relay", "1:VKP417:25"});
    MqttSubscriber subscriber(broker_.port(), "lifts/#");
    startMonitor(writeConfig({{"east", relay.link()}}, {{"lift1", "east"}}, "state_interval=4\ndeadband=5\n"));
    ASSERT_TRUE(subscriber.waitFor(on("lifts/lift1/availability", "online"), 0, kWait));
    // Counting starts after the relay is online, so states from the start-up do not add to the
    // number.
    const std::size_t from = subscriber.count();
    std::this_thread::sleep_for(std::chrono::seconds(9));
    std::vector<QJsonObject> states;
    const std::vector<MqttMessage> messages = subscriber.messages();
    for (std::size_t i = from; i < messages.size(); ++i)
        if (messages[i].topic == "lifts/lift1/state")
            states.push_back(json(messages[i]));
    ASSERT_GE(states.size(), 2u);
    EXPECT_LE(states.size(), 4u);
    // The relay's requests meanwhile, as the states count them: many cycles for each state.
    const auto requests = [](const QJsonObject& s) { return s["line"]["requests"].toInteger(); };
    // The counter is the line's running total, so the difference between the last and the first
    // state is what was sent between them. More than 20 shows that polling did not slow down to
    // the publishing interval.
    EXPECT_GT(requests(states.back()) - requests(states.front()), 20);

    // The first state that lists the alarm is of the cycle that found it, not of the next interval's.
    const std::size_t before = subscriber.count();
    ASSERT_EQ(relay.command("alarm 1 150"), "ok");
    ASSERT_TRUE(subscriber.waitFor(event("lifts/lift1/event", "raised", "1"), before, kWait));
    const auto alarmed = subscriber.waitFor(stateWhere("lifts/lift1/state", [](const QJsonObject& s) {
        // Bit 0 of the mask stands for alarm 1; in general alarm n is bit n - 1.
        return s["alarm"] == true && (s["alarm_mask"].toInteger() & 1) != 0;
    }), before, kWait);
    ASSERT_TRUE(alarmed);
    const QJsonObject state = json(*alarmed);
    const QDateTime listed = QDateTime::fromString(state["alarms"][0]["since"].toString(), Qt::ISODateWithMs);
    const QDateTime cycle = QDateTime::fromString(state["time"].toString(), Qt::ISODateWithMs);
    ASSERT_TRUE(listed.isValid() && cycle.isValid());
    // `since` is when the alarm was found and `time` is the state's own. Had the state waited for
    // its interval, the gap could be as long as 4000 ms.
    EXPECT_LT(listed.msecsTo(cycle), 1000);
}

TEST_F(MonitorProcessTest, PublishesRelaysBehindBothKindsOfGateway) {
    // One simulator serves both protocols, so the single "set 114 227" must be seen through either
    // gateway as m14. Both relays have address 1, which is allowed because they are on different
    // lines, and only their ids tell them apart.
    SimulatorProcess gateways({"--tcp", "0", "--modbus-tcp", "0"});
    ASSERT_EQ(gateways.command("set 114 227"), "ok");
    MqttSubscriber subscriber(broker_.port(), "lifts/#");
    startMonitor(writeConfig({{"rtu", gateways.rtuOverTcp()}, {"tcp", gateways.modbusTcp()}},
                             {{"viaRtu", "rtu", 1}, {"viaTcp", "tcp", 1}}));
    for (const QString id : {"viaRtu", "viaTcp"}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(subscriber.waitFor(stateWhere("lifts/" + id + "/state", [](const QJsonObject& s) {
            return s["link"] == "ok" && value(s, 14) == 227;
        }), 0, kWait));
    }
}

// Uses positions taken after each change of the simulator's mode. Without them, the "online" from
// the start would satisfy the wait for the relay's return.
TEST_F(MonitorProcessTest, SilentRelayGoesLostAndComesBack) {
    SimulatorProcess relay;
    MqttSubscriber subscriber(broker_.port(), "lifts/#");
    startMonitor(writeConfig({{"east", relay.link()}}, {{"lift1", "east"}}));
    ASSERT_TRUE(subscriber.waitFor(on("lifts/lift1/availability", "online"), 0, kWait));

    ASSERT_EQ(relay.command("silence"), "ok");
    const std::size_t silenced = subscriber.count();
    EXPECT_TRUE(subscriber.waitFor(on("lifts/lift1/availability", "offline"), silenced, kWait));
    const auto lost = subscriber.waitFor(event("lifts/lift1/event", "raised", "15"), silenced, kWait);
    ASSERT_TRUE(lost);
    EXPECT_EQ(json(*lost)["code"].toString(), "Adu");
    EXPECT_TRUE(subscriber.waitFor(stateWhere("lifts/lift1/state", [](const QJsonObject& s) {
        // Alarm 15 is bit 14, so the mask must equal 16384 exactly: a lost relay lists the lost
        // link and no other alarm.
        return s["link"] == "lost" && s["alarm_mask"].toInteger() == (1 << 14);
    }), silenced, kWait));

    ASSERT_EQ(relay.command("normal"), "ok");
    const std::size_t back = subscriber.count();
    EXPECT_TRUE(subscriber.waitFor(on("lifts/lift1/availability", "online"), back, kWait));
    EXPECT_TRUE(subscriber.waitFor(event("lifts/lift1/event", "cleared", "15"), back, kWait));
}

TEST_F(MonitorProcessTest, KeepsPollingWhileTheBrokerIsAway) {
    SimulatorProcess relay;
    startMonitor(writeConfig({{"east", relay.link()}}, {{"lift1", "east"}}));
    {
        // The subscriber lives in a block of its own so that it is gone before the broker is
        // stopped.
        MqttSubscriber subscriber(broker_.port(), "lifts/#");
        ASSERT_TRUE(subscriber.waitFor(on("lifts/lift1/availability", "online"), 0, kWait));
    }
    broker_.stop();
    // The relay changes while nobody listens; the monitor keeps polling it.
    ASSERT_EQ(relay.command("set 100 321"), "ok");
    relay.requestLog();
    ASSERT_EQ(relay.command("log on"), "ok");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(monitor_.state(), QProcess::Running);
    ASSERT_EQ(relay.command("log off"), "ok");
    EXPECT_FALSE(relay.requestLog().empty()); // requests kept coming with the broker away

    ASSERT_TRUE(broker_.start()); // a fresh broker that kept nothing
    // A new subscriber on a broker with no memory: whatever it receives was published after the
    // monitor reconnected by itself, so position 0 is right here.
    MqttSubscriber subscriber(broker_.port(), "lifts/#");
    EXPECT_TRUE(subscriber.waitFor(on("lifts/status", "online"), 0, kWait));
    EXPECT_TRUE(subscriber.waitFor(on("lifts/lift1/availability", "online"), 0, kWait));
    EXPECT_TRUE(subscriber.waitFor(stateWhere("lifts/lift1/state", [](const QJsonObject& s) {
        return value(s, 0) == 32.1;
    }), 0, kWait));
}

// How many alarm events the monitor keeps for the broker in its file (beside the journal's entries there).
qsizetype eventsWaiting(const QString& file) {
    QFile queue(file);
    // A file that does not exist yet counts as no events, and so does one whose content does not
    // parse. Callers therefore poll with waitForEvents() instead of looking once.
    if (!queue.open(QIODevice::ReadOnly))
        return 0;
    const QJsonArray waiting = QJsonDocument::fromJson(queue.readAll()).array();
    return std::count_if(waiting.begin(), waiting.end(),
                         [](const QJsonValue& event) { return event["topic"].toString().endsWith("/event"); });
}

TEST_F(MonitorProcessTest, AlarmEventsRaisedWhileTheBrokerIsAwayArriveInOrderAfterARestart) {
    SimulatorProcess relay;
    const QString config = writeConfig({{"east", relay.link()}}, {{"lift1", "east"}});
    startMonitor(config);
    {
        MqttSubscriber subscriber(broker_.port(), "lifts/#");
        ASSERT_TRUE(subscriber.waitFor(on("lifts/lift1/availability", "online"), 0, kWait));
    }
    broker_.stop();
    const QString queue = archive() + "/unsent-events.json";
    const char* commands[] = {"alarm 1 150", "clear all", "alarm 3 150", "clear all"};
    // Each command waits until its event is in the file, so the count goes 1, 2, 3, 4. Sent
    // without waiting, an alarm could be raised and cleared between two polls and leave no event
    // at all.
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        ASSERT_EQ(relay.command(commands[i]), "ok");
        ASSERT_TRUE(waitForEvents([&] { return eventsWaiting(queue) == qsizetype(i + 1); }, kWait)) << commands[i];
    }
    EXPECT_EQ(testenv::fileMode(queue), 0600);
    monitor_.terminate();
    ASSERT_TRUE(monitor_.waitForFinished(30000));
    // The end of the process must neither drop the waiting events nor add to them, since the next
    // run has only this file to send them from.
    EXPECT_EQ(eventsWaiting(queue), 4);

    ASSERT_TRUE(broker_.start());
    // Subscribes before the monitor starts again, so the test does not depend on events being
    // retained. The + stands for one topic level, the relay's id, and keeps states and
    // availability out of the count.
    MqttSubscriber subscriber(broker_.port(), "lifts/+/event");
    startMonitor(config);
    ASSERT_TRUE(waitForEvents([&] { return subscriber.count() >= 4; }, kWait));
    const std::vector<MqttMessage> events = subscriber.messages();
    const std::pair<const char*, int> expected[] = {{"raised", 1}, {"cleared", 1}, {"raised", 3}, {"cleared", 3}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(json(events[i])["event"].toString(), expected[i].first);
        EXPECT_EQ(json(events[i])["number"].toInt(), expected[i].second);
    }
    // Delivered events must also leave the file, or the next start would send them again. This is
    // polled because the file may be rewritten a little after the subscriber has the messages.
    EXPECT_TRUE(waitForEvents([&] { return eventsWaiting(queue) == 0; }, kWait));
}

TEST_F(MonitorProcessTest, KilledMonitorLeavesItsWillAndTheNextStartFinishesTheArchive) {
    SimulatorProcess relay;
    MqttSubscriber subscriber(broker_.port(), "lifts/#");
    const QString config = writeConfig({{"east", relay.link()}}, {{"lift1", "east"}});
    startMonitor(config);
    ASSERT_TRUE(subscriber.waitFor(on("lifts/lift1/availability", "online"), 0, kWait));
    const QString folder = archive() + "/lift1";
    const QString temporary = folder + "/~$V.db";
    const QString finished = folder + '/' + QDate::currentDate().toString("ddMMyyyy") + ".db";
    // Waits for content in the temporary file, so that the kill leaves a recording behind for the
    // next start to finish.
    ASSERT_TRUE(waitForEvents([&] { return QFileInfo(temporary).size() > 0; }, kWait));
    EXPECT_EQ(testenv::fileMode(folder), 0700) << "the relay's archive folder is not the user's alone";
    EXPECT_EQ(testenv::fileMode(temporary), 0600);

    const std::size_t before = subscriber.count();
    ::kill(static_cast<pid_t>(monitor_.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the monitor has no chance to publish anything; the "offline"
    // awaited next is the will that the broker sends for a lost connection. The process must also
    // have ended before the same QProcess can be started again.
    monitor_.waitForFinished(10000);
    EXPECT_TRUE(subscriber.waitFor(on("lifts/status", "offline"), before, kWait));
    EXPECT_TRUE(QFileInfo::exists(temporary));
    EXPECT_FALSE(QFileInfo::exists(finished));

    startMonitor(config);
    EXPECT_TRUE(waitForEvents([&] { return QFileInfo::exists(finished); }, kWait)); // the leftover, finished
    // This run's own recording has begun once its temporary file holds a header and a record.
    const qint64 firstRecord = ArchiveFormat::kHeaderSize + ArchiveFormat::kRecordSize;
    // The new run uses the same temporary name as the killed one, so the file's existence alone
    // would not tell them apart. The size shows that there is a record to keep when the monitor is
    // stopped.
    EXPECT_TRUE(waitForEvents([&] { return QFileInfo(temporary).size() >= firstRecord; }, kWait));
    monitor_.terminate();
    ASSERT_TRUE(monitor_.waitForFinished(30000));
    EXPECT_EQ(monitor_.exitCode(), 0);
    // Two files also mean that finishing the second recording did not overwrite the first,
    // although both may belong to the same day.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2); // the leftover and this run's recording
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

TEST_F(MonitorProcessTest, RefusesABadConfiguration) {
    const QString path = dir_.filePath("bad.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[broker]\nurl=http://x\n[line.a]\nport=/dev/null\n[relay.b]\nline=a\n");
    file.close();
    QProcess process;
    // A plain QProcess keeps standard error for reading, whereas MonitorProgram forwards it by
    // default. The text must match completely, so the URL's fault is the only one reported.
    process.start(program("vkp-monitor"), {"--config", path});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
              MonitorText::configFault.arg(path, "[broker] url", MonitorText::badUrl));
}

} // namespace
