// Commands through the broker to vkp-monitor as a process: a Mosquitto broker of the test's own (also one
// that admits only logins under an access list), a relay simulator, and clients that send commands.
#include "MonitorStrings.h"
#include "MonitorProgram.h"
#include "MosquittoBroker.h"
#include "MqttSubscriber.h"
#include "QStringPrinter.h"
#include "SimulatorProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mosquitto.h>

namespace {

constexpr int kWait = 40000; // ms: generous, only for "does it come at all"

// The access list of vkp-monitor(1), as the manual prints it: the monitor's user reads the commands and
// writes everything else of its own; the operator alone writes commands.
QString manualsAccessList() {
    // The source directory is compiled in as a string literal, so the test needs the source tree
    // in place when it runs.
    QFile manual(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../packaging/man/vkp-monitor.1"));
    EXPECT_TRUE(manual.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(manual.readAll());
    // The cut runs from the marker line to the first .fi after it. The marker itself may stay,
    // since a line starting with # is a comment in an access list. Rewording that line in the
    // manual breaks this search.
    const qsizetype from = text.indexOf(QStringLiteral("# /etc/mosquitto/vkp417.acl\n"));
    const qsizetype to = text.indexOf(QStringLiteral(".fi\n"), from);
    EXPECT_TRUE(from >= 0 && to > from);
    // The manual's source writes a hyphen as \-. Left in, the backslash would become part of the
    // names, and "vkp\-monitor" would not match the login vkp-monitor.
    return text.mid(from, to - from).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

// Publishes one message at QoS 1 as `user` (anonymous when empty); true once the broker has acknowledged it.
bool publishAs(int port, const QString& user, const QString& password, const QString& topic,
               const QByteArray& payload) {
    mosquitto_lib_init();
    bool acknowledged = false;
    // The address of `acknowledged` is handed to the callback as its user data, so the client must
    // be destroyed before this function returns. The null id with a clean session lets the library
    // choose an id, so several clients don't push each other off the broker.
    mosquitto* client = mosquitto_new(nullptr, true, &acknowledged);
    // At QoS 1 this callback runs when the broker's acknowledgement arrives. It is called from
    // mosquitto_loop() below, on this same thread, so a plain bool is enough.
    mosquitto_publish_callback_set(client, [](mosquitto*, void* done, int) { *static_cast<bool*>(done) = true; });
    if (!user.isEmpty())
        mosquitto_username_pw_set(client, user.toUtf8().constData(), password.toUtf8().constData());
    // The publish is attempted only after a successful connect. The last argument leaves the
    // message unretained: a retained command would be delivered again to each new subscriber.
    bool ok = mosquitto_connect(client, "127.0.0.1", port, 30) == MOSQ_ERR_SUCCESS &&
              mosquitto_publish(client, nullptr, topic.toUtf8().constData(), int(payload.size()), payload.constData(),
                                1, false) == MOSQ_ERR_SUCCESS;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
    // Nothing is received unless the loop is driven here. Each round waits up to 100 ms, and the
    // waiting ends with the acknowledgement, a network error or the deadline.
    while (ok && !acknowledged && std::chrono::steady_clock::now() < deadline)
        ok = mosquitto_loop(client, 100, 1) == MOSQ_ERR_SUCCESS;
    mosquitto_disconnect(client);
    mosquitto_destroy(client);
    // An acknowledgement says that the broker took the message, not that anyone was given it.
    // Mosquitto also acknowledges a publish that its access list denies to a client of this
    // protocol version.
    return ok && acknowledged;
}

// The id and name are put in without JSON escaping, so they must hold no quotes or backslashes.
QByteArray command(const char* id, const char* name) {
    return QStringLiteral(R"({"id":"%1","command":"%2"})").arg(id, name).toUtf8();
}

class CommandProcessTest : public ::testing::Test {
protected:
    // Declared before monitor_ and so destroyed after it: the process object goes first, then the
    // directory with its configuration.
    QTemporaryDir dir_;
    MonitorProgram monitor_;
    // What the monitor has written to its error output so far. Only logged() adds to it, so a
    // direct look at log_ sees no more than the last call of logged() had read.
    QString log_;

    // lift1 at address 1 (reset and restart allowed), lift2 at address 2 (nothing allowed) on one line.
    void startMonitor(const MosquittoBroker& broker, const QString& brokerKeys, const QString& port) {
        // `brokerKeys` goes between client_id and the next section, so it has to be empty or end
        // in a newline.
        const QString text = QStringLiteral("[broker]\nurl=%1\nclient_id=house\n%2"
                                            "[line.east]\nport=%3\nread_budget=50\n"
                                            "[relay.lift1]\nline=east\naddress=1\ncommands=reset, restart\n"
                                            "[relay.lift2]\nline=east\naddress=2\n")
                                 .arg(broker.url(), brokerKeys, port);
        QFile file(dir_.filePath("monitor.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        // The broker keys can include a password, so only the owner may read the file.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(monitor_.run(file.fileName(), dir_.path(), MonitorProgram::Log::Read));
    }
    // Waits for a line of the monitor's log that holds every one of `parts`.
    bool logged(const QStringList& parts) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
        // Each round adds the new output and searches the whole log again, so a line written
        // before the call counts too. The parts must stand in one line; spread over several they
        // don't match.
        for (;;) {
            log_ += QString::fromLocal8Bit(monitor_.readAllStandardError());
            for (const QString& line : log_.split('\n'))
                if (std::all_of(parts.cbegin(), parts.cend(), [&](const QString& p) { return line.contains(p); }))
                    return true;
            // Checked after the search, so the last output of a monitor that has just ended is
            // still looked at. An ended process stops the wait at once instead of using up the 40
            // seconds.
            if (std::chrono::steady_clock::now() > deadline || monitor_.state() == QProcess::NotRunning)
                return false;
            // Lets QProcess take in output without an event loop, for at most 100 ms at a time, so
            // that the deadline and the process state are looked at again soon.
            monitor_.waitForReadyRead(100);
        }
    }
    // Captures copies, because the matcher is used after this call has returned. It matches the
    // result topic of any relay, so the commands of one test need different ids.
    static auto resultOf(const QString& id, const QString& result) {
        return [=](const MqttMessage& m) {
            const QJsonObject json = QJsonDocument::fromJson(m.payload).object();
            return m.topic.endsWith("/command/result") && json["id"].toString() == id &&
                   json["result"].toString() == result;
        };
    }
    static auto on(const QString& topic, const QByteArray& payload) {
        return [=](const MqttMessage& m) { return m.topic == topic && m.payload == payload; };
    }
};

TEST_F(CommandProcessTest, AResetThroughTheBrokerResetsTheRelayAndButtonsShowWhatIsOnOffer) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start());
    SimulatorProcess sim({"--relay", "1:VKP417L:26", "--relay", "2:VKP417L:26"});
    // Subscribed to everything before the monitor starts, so its first messages are seen as well.
    MqttSubscriber subscriber(broker.port(), "#");
    startMonitor(broker, "allow_unauthenticated_commands=true\n", sim.link());
    // This message comes from the monitor itself, so it is connected to the broker before the test
    // goes on.
    ASSERT_TRUE(subscriber.waitFor(on("vkp417/lift1/availability", "online"), 0, kWait));
    // Searches from message 0, since the configurations may have come before the availability. The
    // object's name in the topic joins client_id and relay: house_lift1.
    const auto button = [&](const char* relay, const char* object) {
        return subscriber.waitFor(
            [&](const MqttMessage& m) {
                return m.topic == QStringLiteral("homeassistant/button/house_%1/%2/config").arg(relay, object);
            },
            0, kWait);
    };
    for (const char* object : {"reset", "restart"}) {
        SCOPED_TRACE(object);
        const auto offered = button("lift1", object);
        ASSERT_TRUE(offered);
        const QJsonObject config = QJsonDocument::fromJson(offered->payload).object();
        EXPECT_EQ(config["command_topic"].toString(), "vkp417/lift1/command");
        // payload_press is JSON text inside a JSON string, so it is parsed a second time. It needs
        // an id of its own, because a command without one is refused.
        const QJsonObject press = QJsonDocument::fromJson(config["payload_press"].toString().toUtf8()).object();
        EXPECT_EQ(press["command"].toString(), object);
        EXPECT_FALSE(press["id"].toString().isEmpty());
        // An empty payload on the configuration topic is how Home Assistant is told to remove an
        // entity. Waiting for the topic alone proves that this was really sent for lift2, not
        // merely that no button came.
        const auto withdrawn = button("lift2", object);
        ASSERT_TRUE(withdrawn);
        EXPECT_TRUE(withdrawn->payload.isEmpty()) << "nothing is allowed for lift2";
    }

    ASSERT_EQ(sim.command("alarm 1 150"), "ok");
    // At least one of the two registers must be non-zero before the reset, or the zeros checked
    // afterwards would prove nothing.
    ASSERT_NE(sim.command("get 242") + sim.command("get 241"), "ok 0ok 0");
    // Taken before the command goes out, so the waits below start at this point and can't miss an
    // answer that comes quickly.
    const std::size_t before = subscriber.count();
    ASSERT_TRUE(publishAs(broker.port(), {}, {}, "vkp417/lift1/command", command("op-1", "reset")));
    const auto accepted = subscriber.waitFor(resultOf("op-1", "accepted"), before, kWait);
    const auto done = subscriber.waitFor(resultOf("op-1", "done"), before, kWait);
    ASSERT_TRUE(accepted && done);
    // A retained result would reach later subscribers as if it were the answer to a new command.
    EXPECT_FALSE(accepted->retained);
    EXPECT_FALSE(done->retained);
    const std::vector<MqttMessage> messages = subscriber.messages();
    const auto index = [&](const std::function<bool(const MqttMessage&)>& match) {
        // Positions count from the start of the list, though the search begins at `before`. Both
        // answers are known to have arrived, so neither search runs to the end, and comparing
        // positions shows their order.
        return std::find_if(messages.begin() + std::ptrdiff_t(before), messages.end(), match) - messages.begin();
    };
    EXPECT_LT(index(resultOf("op-1", "accepted")), index(resultOf("op-1", "done")));
    EXPECT_EQ(sim.command("get 241"), "ok 0");
    EXPECT_EQ(sim.command("get 242"), "ok 0");
    EXPECT_TRUE(logged({"\"op-1\"", "lift1", "reset", "done"}));

    // The relay without commands: refused, with the reason, and the relay untouched.
    ASSERT_EQ(sim.command("@2 alarm 1 150"), "ok");
    // The @2 prefix addresses the relay of lift2. Its registers are remembered as they stand and
    // compared after the refusal, so the check doesn't depend on which numbers the alarm sets.
    const std::string alarmed = sim.command("@2 get 241") + sim.command("@2 get 242");
    ASSERT_TRUE(publishAs(broker.port(), {}, {}, "vkp417/lift2/command", command("op-2", "reset")));
    const auto refused = subscriber.waitFor(resultOf("op-2", "refused"), before, kWait);
    ASSERT_TRUE(refused);
    // Commands without a user are switched on for this broker, so the refusal can only come from
    // the relay's own empty list.
    EXPECT_EQ(QJsonDocument::fromJson(refused->payload).object()["reason"].toString(), "not_allowed");
    EXPECT_EQ(sim.command("@2 get 241") + sim.command("@2 get 242"), alarmed);
}

TEST_F(CommandProcessTest, WithoutALoginCommandsAreRefusedAndNoButtonIsOffered) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start());
    SimulatorProcess sim({"--relay", "1:VKP417L:26"});
    MqttSubscriber subscriber(broker.port(), "#");
    // Neither a user nor the explicit permission is configured, while lift1 still lists its
    // commands. The refusal and the missing button therefore come from the broker section.
    startMonitor(broker, {}, sim.link());
    ASSERT_TRUE(subscriber.waitFor(on("vkp417/lift1/availability", "online"), 0, kWait));
    // Matches the topic only and leaves the payload to the next check, so a button offered by
    // mistake fails there instead of as a long timeout.
    const auto reset = subscriber.waitFor(
        [](const MqttMessage& m) { return m.topic == "homeassistant/button/house_lift1/reset/config"; }, 0, kWait);
    ASSERT_TRUE(reset);
    EXPECT_TRUE(reset->payload.isEmpty());
    ASSERT_TRUE(publishAs(broker.port(), {}, {}, "vkp417/lift1/command", command("anon", "reset")));
    const auto refused = subscriber.waitFor(resultOf("anon", "refused"), 0, kWait);
    ASSERT_TRUE(refused);
    EXPECT_EQ(QJsonDocument::fromJson(refused->payload).object()["reason"].toString(), "not_authenticated");
}

// The manual's access list on a real Mosquitto: the operator's command is carried out; the same command from
// another user never reaches the monitor.
TEST_F(CommandProcessTest, TheManualsAccessListLetsOnlyTheOperatorCommand) {
    MosquittoBroker broker;
    // Set before start(), as Mosquitto reads its logins and access list when it starts. The names
    // must be those used in the manual's list.
    ASSERT_TRUE(broker.requireLogins({{"vkp-monitor", "monitor-secret"},
                                      {"operator", "operator-secret"},
                                      {"viewer", "viewer-secret"}},
                                     manualsAccessList()));
    ASSERT_TRUE(broker.start());
    SimulatorProcess sim({"--relay", "1:VKP417L:26", "--relay", "2:VKP417L:26"});
    startMonitor(broker, "user=vkp-monitor\npassword=monitor-secret\n", sim.link());
    // No subscriber takes part here, so the monitor's own log shows when it has reached the relay.
    ASSERT_TRUE(logged({MonitorText::logRelayAnswers.arg("lift1")}));
    ASSERT_EQ(sim.command("alarm 1 150"), "ok");

    // True is expected for the viewer too: the broker acknowledges the message even though the
    // access list keeps it from being passed on.
    ASSERT_TRUE(publishAs(broker.port(), "viewer", "viewer-secret", "vkp417/lift1/command", command("v-1", "reset")));
    ASSERT_TRUE(publishAs(broker.port(), "operator", "operator-secret", "vkp417/lift1/command",
                          command("op-1", "reset")));
    EXPECT_TRUE(logged({"\"op-1\"", "lift1", "done"}));
    EXPECT_EQ(sim.command("get 241") + sim.command("get 242"), "ok 0ok 0");
    // The viewer's came first: had it reached the monitor, it would be in the log before the operator's.
    EXPECT_FALSE(log_.contains("\"v-1\"")) << log_.toStdString();
    EXPECT_FALSE(log_.contains("monitor-secret"));
}

} // namespace
