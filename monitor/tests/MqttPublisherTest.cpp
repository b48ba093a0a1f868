#include "MonitorStrings.h"
#include "MosquittoBroker.h"
#include "MqttPublisher.h"
#include "MqttSubscriber.h"

#include "QStringPrinter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

MqttPublisher::Settings settingsFor(const MosquittoBroker& broker) {
    MqttPublisher::Settings settings;
    settings.broker.host = "127.0.0.1";
    settings.broker.port = broker.port();
    settings.broker.clientId = "publisher-test";
    settings.statusTopic = "test/status";
    settings.reconnectPauseMax = 2;
    return settings;
}

bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(10ms);
    return true;
}

auto payloadOn(const QString& topic, const QByteArray& payload) {
    return [=](const MqttMessage& m) { return m.topic == topic && m.payload == payload; };
}

TEST(MqttPublisherTest, PublishesAndSaysOnlineAndOffline) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start());
    MqttSubscriber subscriber(broker.port(), "test/#");
    ASSERT_TRUE(subscriber.connected());
    MqttPublisher publisher(settingsFor(broker));
    ASSERT_EQ(publisher.start(), QString());
    ASSERT_TRUE(waitUntil([&] { return publisher.connected(); }));
    EXPECT_TRUE(subscriber.waitFor(payloadOn("test/status", "online")));
    publisher.publish("test/a/state", "{\"x\":1}", true);
    publisher.publish("test/a/event", "raised", false);
    EXPECT_TRUE(subscriber.waitFor(payloadOn("test/a/state", "{\"x\":1}")));
    EXPECT_TRUE(subscriber.waitFor(payloadOn("test/a/event", "raised")));
    publisher.finish(5s);
    EXPECT_TRUE(subscriber.waitFor(payloadOn("test/status", "offline")));
    EXPECT_EQ(publisher.unpublished(), 0u);
    // Retained: a later subscriber still finds the state and the status.
    MqttSubscriber later(broker.port(), "test/#");
    auto retained = later.latest("test/a/state");
    ASSERT_TRUE(retained);
    EXPECT_TRUE(retained->retained);
    EXPECT_EQ(later.latest("test/status")->payload, "offline");
}

TEST(MqttPublisherTest, CountsWhatTheAbsentBrokerMissesAndCatchesUp) {
    MosquittoBroker broker;
    MqttPublisher publisher(settingsFor(broker));
    ASSERT_EQ(publisher.start(), QString()); // no broker yet: not an error
    for (int i = 0; i < 10000; ++i)
        publisher.publish("test/a/state", QByteArray::number(i), true);
    publisher.publish("test/a/event", "lost", false);
    EXPECT_FALSE(publisher.connected());
    // The newest state waits for the connection; the 9999 it replaced and the event are lost.
    EXPECT_EQ(publisher.unpublished(), 10000u);

    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(waitUntil([&] { return publisher.connected(); }));
    MqttSubscriber subscriber(broker.port(), "test/#");
    // The newest retained state and the status come with the connection; the lost event stays lost.
    EXPECT_TRUE(subscriber.waitFor(payloadOn("test/a/state", "9999")));
    EXPECT_TRUE(subscriber.waitFor(payloadOn("test/status", "online")));

    broker.stop();
    ASSERT_TRUE(waitUntil([&] { return !publisher.connected(); }));
    publisher.publish("test/a/state", "while away", true);
    publisher.publish("test/a/event", "while away", false);
    EXPECT_EQ(publisher.unpublished(), 10001u);
    ASSERT_TRUE(broker.start()); // a fresh broker on the same port that kept nothing
    ASSERT_TRUE(waitUntil([&] { return publisher.connections() == 2; }));
    MqttSubscriber again(broker.port(), "test/#");
    EXPECT_TRUE(again.waitFor(payloadOn("test/a/state", "while away")));
    EXPECT_TRUE(again.waitFor(payloadOn("test/status", "online")));
}

TEST(MqttPublisherTest, FinishWithoutBrokerEndsAtOnce) {
    MosquittoBroker broker; // never started
    auto settings = settingsFor(broker);
    settings.reconnectPauseMin = 30;
    settings.reconnectPauseMax = 30;
    MqttPublisher publisher(settings);
    ASSERT_EQ(publisher.start(), QString());
    std::this_thread::sleep_for(100ms); // the network thread is in its reconnect pause
    publisher.finish(5s);               // ends without sleeping the pause out (the test's time-out catches that)
    publisher.publish("test/a/state", "late", true);
    EXPECT_EQ(publisher.unpublished(), 1u);
}

// Runs a command of the test's tools; true when it ended with status 0.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice()); // openssl draws its key generation there
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

TEST(MqttPublisherTest, LogsInWithItsUserAndPassword) {
    QTemporaryDir dir;
    const QString passwords = dir.filePath("passwords");
    ASSERT_TRUE(run("mosquitto_passwd", {"-b", "-c", passwords, "agent", "s3cret"}));
    MosquittoBroker broker({"allow_anonymous false", "password_file " + passwords});
    ASSERT_TRUE(broker.start());
    struct Case {
        const char* user;
        const char* password;
        bool admitted;
    };
    for (const Case& c : {Case{"agent", "s3cret", true}, Case{"agent", "wrong", false}, Case{"", "", false}}) {
        SCOPED_TRACE(c.password);
        auto settings = settingsFor(broker);
        settings.broker.user = c.user;
        settings.broker.password = c.password;
        MqttPublisher publisher(settings);
        ASSERT_EQ(publisher.start(), QString());
        if (c.admitted) {
            EXPECT_TRUE(waitUntil([&] { return publisher.connected(); }));
        } else {
            std::this_thread::sleep_for(2s); // long enough for a refusal to be told
            EXPECT_FALSE(publisher.connected());
        }
    }
}

TEST(MqttPublisherTest, TalksTlsToABrokerItsCaVouchesFor) {
    QTemporaryDir dir;
    auto path = [&](const char* name) { return dir.filePath(name); };
    QFile extensions(path("server.ext"));
    ASSERT_TRUE(extensions.open(QIODevice::WriteOnly));
    extensions.write("subjectAltName=IP:127.0.0.1\n");
    extensions.close();
    for (const char* ca : {"ca", "other-ca"})
        ASSERT_TRUE(run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                    QStringLiteral("/CN=%1").arg(ca), "-keyout", path(ca) + ".key", "-out",
                                    path(ca) + ".crt"}));
    ASSERT_TRUE(run("openssl", {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                                path("server.key"), "-out", path("server.csr")}));
    ASSERT_TRUE(run("openssl", {"x509", "-req", "-days", "2", "-in", path("server.csr"), "-CA", path("ca.crt"),
                                "-CAkey", path("ca.key"), "-CAcreateserial", "-extfile", path("server.ext"), "-out",
                                path("server.crt")}));
    MosquittoBroker broker({"cafile " + path("ca.crt"), "certfile " + path("server.crt"),
                            "keyfile " + path("server.key")});
    ASSERT_TRUE(broker.start());
    struct Case {
        const char* ca;
        bool trusted;
    };
    for (const Case& c : {Case{"ca.crt", true}, Case{"other-ca.crt", false}}) {
        SCOPED_TRACE(c.ca);
        auto settings = settingsFor(broker);
        settings.broker.caFile = path(c.ca);
        MqttPublisher publisher(settings);
        ASSERT_EQ(publisher.start(), QString());
        if (c.trusted) {
            EXPECT_TRUE(waitUntil([&] { return publisher.connected(); }));
        } else {
            std::this_thread::sleep_for(2s); // long enough for the handshake to fail
            EXPECT_FALSE(publisher.connected());
        }
    }
}

} // namespace
