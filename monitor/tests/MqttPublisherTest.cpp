#include "MonitorStrings.h"
#include "MosquittoBroker.h"
#include "MqttPublisher.h"
#include "MqttSubscriber.h"

#include "QStringPrinter.h"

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

TEST(MqttPublisherTest, LogsInWithItsUserAndPassword) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.requireLogin("agent", "s3cret"));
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
    MosquittoBroker broker;
    ASSERT_TRUE(broker.useTls("127.0.0.1"));
    ASSERT_TRUE(broker.start());
    struct Case {
        QString ca;
        bool trusted;
    };
    for (const Case& c : {Case{broker.caFile(), true}, Case{broker.otherCaFile(), false}}) {
        SCOPED_TRACE(c.ca.toStdString());
        auto settings = settingsFor(broker);
        settings.broker.caFile = c.ca;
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
