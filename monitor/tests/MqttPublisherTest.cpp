/*
 * Runs MqttPublisher against a MosquittoBroker that the tests start, stop and restart, and
 * compares what reaches independent clients with the publisher's own counters. settingsFor ties a
 * publisher to the broker's port, and waitUntil polls for changes that arrive over the network.
 * unpublished() counts messages that are lost and unsentEvents() events still waiting, so the two
 * together tell a drop from a delay. LastingSubscriber keeps its session across a broker restart
 * to record the order of late events, while Received collects what the subscription callback is
 * given.
 */
#include "MonitorStrings.h"
#include "MosquittoBroker.h"
#include "MqttPublisher.h"
#include "MqttSubscriber.h"

#include "QStringPrinter.h"

#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mosquitto.h>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Some tests call this before broker.start(), so the broker's port must already be fixed then and
// stay the same across restarts. The short upper bound on the reconnect pause keeps the restart
// tests within waitUntil's 30 s.
MqttPublisher::Settings settingsFor(const MosquittoBroker& broker) {
    MqttPublisher::Settings settings;
    settings.broker.host = "127.0.0.1";
    settings.broker.port = broker.port();
    settings.broker.clientId = "publisher-test";
    settings.statusTopic = "test/status";
    settings.reconnectPauseMax = 2;
    return settings;
}

// The condition is tested before the deadline, so one that already holds costs no sleep. It runs
// again about every 10 ms on the calling thread and may therefore have side effects, such as
// sending a message on each try.
bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(10ms);
    return true;
}

// Captures by value: the predicate keeps its own topic and payload after the temporaries made from
// the literals are gone. Both must match exactly, so other messages under the same wildcard are
// passed over.
auto payloadOn(const QString& topic, const QByteArray& payload) {
    return [=](const MqttMessage& m) { return m.topic == topic && m.payload == payload; };
}

TEST(MqttPublisherTest, PublishesAndSaysOnlineAndOffline) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start());
    // Subscribed before the publisher starts, so that the status and the unretained event are seen
    // as they are sent; a later subscriber could not get that event.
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
    // The time given here lets what is still on its way go out before the connection ends; the
    // zero count of unpublished messages below depends on it.
    publisher.finish(5s);
    EXPECT_TRUE(subscriber.waitFor(payloadOn("test/status", "offline")));
    EXPECT_EQ(publisher.unpublished(), 0u);
    // Retained: a later subscriber still finds the state and the status.
    MqttSubscriber later(broker.port(), "test/#");
    auto retained = later.latest("test/a/state");
    ASSERT_TRUE(retained);
    // A broker sets this flag on a message it hands out from its store to a new subscription, so
    // it shows that the state was kept and not just sent again.
    EXPECT_TRUE(retained->retained);
    EXPECT_EQ(later.latest("test/status")->payload, "offline");
}

TEST(MqttPublisherTest, CountsWhatTheAbsentBrokerMissesAndCatchesUp) {
    MosquittoBroker broker;
    MqttPublisher publisher(settingsFor(broker));
    ASSERT_EQ(publisher.start(), QString()); // no broker yet: not an error
    // Retained messages on one topic replace each other while they wait: of the payloads 0 to 9999
    // only 9999 remains, and the other 9999 count as unpublished.
    for (int i = 0; i < 10000; ++i)
        publisher.publish("test/a/state", QByteArray::number(i), true);
    publisher.publish("test/a/event", "waits", false);
    EXPECT_FALSE(publisher.connected());
    // The newest state and the event wait for the connection; the 9999 states the newest replaced are lost.
    EXPECT_EQ(publisher.unpublished(), 9999u);
    // A waiting event is counted here and not in unpublished(), because it is delayed and not
    // lost.
    EXPECT_EQ(publisher.unsentEvents(), 1u);

    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(waitUntil([&] { return publisher.connected(); }));
    // This client subscribes only after the publisher has connected, so the unretained event may
    // have passed already. That is why its delivery is checked through unsentEvents() and not
    // through the subscriber.
    MqttSubscriber subscriber(broker.port(), "test/#");
    // The newest retained state and the status come with the connection; the event once the broker took it.
    EXPECT_TRUE(subscriber.waitFor(payloadOn("test/a/state", "9999")));
    EXPECT_TRUE(subscriber.waitFor(payloadOn("test/status", "online")));
    EXPECT_TRUE(waitUntil([&] { return publisher.unsentEvents() == 0; }));

    broker.stop();
    ASSERT_TRUE(waitUntil([&] { return !publisher.connected(); }));
    publisher.publish("test/a/state", "while away", true);
    // The count does not move: state 9999 had already gone out, so the new state replaces nothing
    // that was waiting.
    EXPECT_EQ(publisher.unpublished(), 9999u);
    ASSERT_TRUE(broker.start()); // a fresh broker on the same port that kept nothing
    // Counts connections instead of asking connected(), which proves that this is the second one,
    // made to the restarted broker.
    ASSERT_TRUE(waitUntil([&] { return publisher.connections() == 2; }));
    MqttSubscriber again(broker.port(), "test/#");
    EXPECT_TRUE(again.waitFor(payloadOn("test/a/state", "while away")));
    // The fresh broker has no retained status, so "online" can only be there because the publisher
    // says it again on its new connection.
    EXPECT_TRUE(again.waitFor(payloadOn("test/status", "online")));
}

TEST(MqttPublisherTest, FinishWithoutBrokerEndsAtOnce) {
    MosquittoBroker broker; // never started
    auto settings = settingsFor(broker);
    // With both bounds at 30 the pause cannot be a short one, so finish() really has to interrupt
    // it.
    settings.reconnectPauseMin = 30;
    settings.reconnectPauseMax = 30;
    MqttPublisher publisher(settings);
    ASSERT_EQ(publisher.start(), QString());
    std::this_thread::sleep_for(100ms); // the network thread is in its reconnect pause
    publisher.finish(5s);               // ends without sleeping the pause out (the test's time-out catches that)
    // After finish() there is no next connection to wait for, so even a retained state counts as
    // lost at once: one message, count 1.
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
    // The right login, a wrong password for a known user, and no login at all. The last one shows
    // that requiring a login also shuts out anonymous clients.
    for (const Case& c : {Case{"agent", "s3cret", true}, Case{"agent", "wrong", false}, Case{"", "", false}}) {
        SCOPED_TRACE(c.password);
        auto settings = settingsFor(broker);
        settings.broker.user = c.user;
        settings.broker.password = c.password;
        // Lives for one pass only. The cases share a client id, and a broker closes the older of
        // two connections with the same id, so two publishers must not overlap here.
        MqttPublisher publisher(settings);
        // An empty result says only that the client was started; a refused login shows later, in
        // connected() staying false.
        ASSERT_EQ(publisher.start(), QString());
        if (c.admitted) {
            EXPECT_TRUE(waitUntil([&] { return publisher.connected(); }));
        } else {
            std::this_thread::sleep_for(2s); // long enough for a refusal to be told
            // There is no event to wait for in the negative case. With a shorter sleep this check
            // could pass merely because the connection was not yet decided.
            EXPECT_FALSE(publisher.connected());
        }
    }
}

TEST(MqttPublisherTest, TalksTlsToABrokerItsCaVouchesFor) {
    MosquittoBroker broker;
    // The certificate is made for the address that settingsFor connects to; with another name the
    // host check would fail even under the right CA.
    ASSERT_TRUE(broker.useTls("127.0.0.1"));
    ASSERT_TRUE(broker.start());
    struct Case {
        QString ca;
        bool trusted;
    };
    // The second CA did not sign the broker's certificate, so the handshake has to fail although a
    // CA file is given.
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

// Works on its own copy of the settings and returns it, so a call can be wrapped directly around
// settingsFor().
MqttPublisher::Settings withEvents(MqttPublisher::Settings settings, const QString& file, std::size_t limit) {
    settings.eventFile = file;
    settings.eventLimit = limit;
    return settings;
}

// A subscriber whose session the broker keeps across its own restart (persistence on), so that it receives
// what the publisher sends the moment the broker is back, before this subscriber has reconnected.
class LastingSubscriber {
public:
    explicit LastingSubscriber(int port) {
        // The false turns clean sessions off: the broker files the subscription and the queued
        // messages under this fixed client id and hands them over when the id returns.
        client_ = mosquitto_new("lasting-subscriber", false, this);
        mosquitto_message_callback_set(client_, &LastingSubscriber::onMessage);
        mosquitto_connect_callback_set(client_, &LastingSubscriber::onConnect);
        mosquitto_subscribe_callback_set(client_, &LastingSubscriber::onSubscribe);
        // A constant delay of one second without back-off, so that the client is soon back after
        // the broker's restart.
        mosquitto_reconnect_delay_set(client_, 1, 1, false);
        // The callbacks are set before this, since the network thread may call them as soon as it
        // runs. Success means that the connection was opened and the thread started; the broker's
        // acceptance is shown only by subscribed().
        connected_ = mosquitto_connect(client_, "127.0.0.1", port, 30) == MOSQ_ERR_SUCCESS &&
                     mosquitto_loop_start(client_) == MOSQ_ERR_SUCCESS;
    }
    // The order matters: without force, loop_stop waits for the network thread, which ends only
    // after a disconnect, and the client may be destroyed only once that thread no longer uses it.
    ~LastingSubscriber() {
        mosquitto_disconnect(client_);
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }
    // The flag is never reset, so this returns at once when the acknowledgement came before the
    // call. It tells of the first subscription, not of the present connection.
    bool subscribed() {
        std::unique_lock lock(lock_);
        return arrived_.wait_for(lock, 20s, [this] { return subscribed_; });
    }
    // Waits for at least this many messages; whether there are too many is left to the comparison
    // of payloads().
    bool received(std::size_t count) {
        std::unique_lock lock(lock_);
        return arrived_.wait_for(lock, 30s, [&] { return payloads_.size() >= count; });
    }
    std::vector<QByteArray> payloads() {
        std::lock_guard lock(lock_);
        return payloads_;
    }
    bool connected_ = false;

private:
    mosquitto* client_ = nullptr;
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<QByteArray> payloads_;
    bool subscribed_ = false;

    // Subscribes again on each connection. Quality of service 1 is needed because by default the
    // broker does not queue messages of level 0 for a client that is away.
    static void onConnect(mosquitto* client, void*, int) { mosquitto_subscribe(client, nullptr, "test/+/event", 1); }
    static void onSubscribe(mosquitto*, void* self, int, int, const int*) {
        auto* subscriber = static_cast<LastingSubscriber*>(self);
        std::lock_guard lock(subscriber->lock_);
        subscriber->subscribed_ = true;
        subscriber->arrived_.notify_all();
    }
    // Runs on the network thread. The library frees the message after the callback, so the bytes
    // are copied, by length because a payload need not end in a zero.
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message) {
        auto* subscriber = static_cast<LastingSubscriber*>(self);
        std::lock_guard lock(subscriber->lock_);
        subscriber->payloads_.emplace_back(static_cast<const char*>(message->payload), message->payloadlen);
        subscriber->arrived_.notify_all();
    }
};

// Both ends are included: numbers(7, 11) gives 7, 8, 9, 10, 11. It is empty if from is above to.
std::vector<QByteArray> numbers(int from, int to) {
    std::vector<QByteArray> out;
    for (int i = from; i <= to; ++i)
        out.push_back(QByteArray::number(i));
    return out;
}

// Events raised while the broker is away arrive, all and in order, once it is back: with the same publisher, and
// with one started afresh on the file the first one left; beyond the bound the oldest are dropped.
TEST(MqttPublisherTest, DeliversTheAlarmEventsThatWaitedForTheBrokerInOrder) {
    struct Case {
        const char* name;
        bool restarted;
        std::size_t limit;
        int raised;
    };
    // With a limit of 100 all 11 events are kept. With a limit of 5 the events 1 to 6 are dropped
    // and 7 to 11 arrive.
    for (const Case& c : {Case{"same publisher", false, 100, 11}, Case{"restarted", true, 100, 11},
                          Case{"beyond the bound", false, 5, 11}}) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so that no event file of an earlier case is picked up.
        QTemporaryDir dir;
        const QString file = dir.filePath("unsent-events.json");
        QTemporaryDir store; // the broker's sessions across its restart
        MosquittoBroker broker({"persistence true", "persistence_location " + store.path() + '/'});
        ASSERT_TRUE(broker.start());
        LastingSubscriber subscriber(broker.port());
        ASSERT_TRUE(subscriber.connected_);
        // The broker must have taken the subscription before it is stopped; otherwise its stored
        // session would hold none, and the events sent right after the restart would be missed.
        ASSERT_TRUE(subscriber.subscribed());
        auto publisher = std::make_unique<MqttPublisher>(withEvents(settingsFor(broker), file, c.limit));
        ASSERT_EQ(publisher->start(), QString());
        ASSERT_TRUE(waitUntil([&] { return publisher->connected(); }));
        broker.stop();
        ASSERT_TRUE(waitUntil([&] { return !publisher->connected(); }));
        // Odd numbers go to r1 and even ones to r0, so the order is checked across topics. Events
        // of one topic must not replace each other as retained states do.
        for (int i = 1; i <= c.raised; ++i)
            publisher->publish(QStringLiteral("test/r%1/event").arg(i % 2), QByteArray::number(i), false);
        const std::size_t kept = std::min<std::size_t>(c.limit, c.raised);
        EXPECT_EQ(publisher->unsentEvents(), kept);
        EXPECT_EQ(publisher->unpublished(), c.raised - kept);
        if (c.restarted) {
            // With no time to deliver and no broker, the waiting events can survive only in the
            // file. This must come before the next line, where the new publisher is built while
            // the old one still exists.
            publisher->finish(0ms);
            publisher = std::make_unique<MqttPublisher>(withEvents(settingsFor(broker), file, c.limit));
            ASSERT_EQ(publisher->start(), QString());
        }
        ASSERT_TRUE(broker.start());
        ASSERT_TRUE(subscriber.received(kept));
        ASSERT_TRUE(waitUntil([&] { return publisher->unsentEvents() == 0; }));
        // Compares content, order and number at once. For the bounded case the range starts at 11
        // - 5 + 1 = 7.
        EXPECT_EQ(subscriber.payloads(), numbers(c.raised - int(kept) + 1, c.raised));
    }
}

// Shared between the subscription callback, which adds, and the test, which keeps asking; the
// mutex guards the list for both. A message is stored as topic, space, payload, so that a single
// string identifies it.
class Received {
public:
    void add(const QString& topic, const QByteArray& payload) {
        std::lock_guard lock(lock_);
        messages_.push_back(topic + ' ' + QString::fromUtf8(payload));
    }
    bool has(const QString& message) const {
        std::lock_guard lock(lock_);
        return std::find(messages_.begin(), messages_.end(), message) != messages_.end();
    }
    std::size_t count() const {
        std::lock_guard lock(lock_);
        return messages_.size();
    }

private:
    mutable std::mutex lock_;
    std::vector<QString> messages_;
};

// Another client of the same broker, with a status topic of its own.
MqttPublisher::Settings settingsFor(const MosquittoBroker& broker, const char* clientId) {
    MqttPublisher::Settings settings = settingsFor(broker);
    // Two clients with one id would keep throwing each other off the broker, so sender and
    // receiver need different ones.
    settings.broker.clientId = clientId;
    settings.statusTopic = QStringLiteral("test/%1/status").arg(clientId);
    return settings;
}

// The subscription: messages on it reach the callback, also after the broker has restarted and kept nothing; a
// message of the moment is sent while connected and counted as unpublished otherwise.
TEST(MqttPublisherTest, SubscriptionMessagesReachTheCallbackAlsoAfterTheBrokerRestarted) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start());
    // Declared before the receiver and so destroyed after it: the callback holds a reference to
    // this object.
    Received received;
    MqttPublisher::Settings settings = settingsFor(broker, "receiver");
    settings.subscription = "test/+/command";
    settings.received = [&](const QString& topic, const QByteArray& payload) { received.add(topic, payload); };
    MqttPublisher receiver(settings);
    MqttPublisher sender(settingsFor(broker, "sender"));
    ASSERT_EQ(receiver.start(), QString());
    ASSERT_EQ(sender.start(), QString());
    ASSERT_TRUE(waitUntil([&] { return receiver.connected() && sender.connected(); }));

    // The subscription may still be on its way: send until one arrives.
    ASSERT_TRUE(waitUntil([&] {
        sender.publishOnce("test/lift1/command", "first");
        return received.has("test/lift1/command first");
    }));
    // These two go out before "second" from the same sender, so its arrival is the sign that they
    // would have arrived too. The "+" stands for exactly one level, which rules out
    // "command/result".
    sender.publishOnce("test/lift1/state", "not subscribed");
    sender.publishOnce("test/lift1/command/result", "not subscribed");
    sender.publishOnce("test/lift2/command", "second");
    ASSERT_TRUE(waitUntil([&] { return received.has("test/lift2/command second"); }));
    EXPECT_FALSE(received.has("test/lift1/state not subscribed"));
    EXPECT_FALSE(received.has("test/lift1/command/result not subscribed"));
    EXPECT_EQ(sender.unpublished(), 0u);

    broker.stop();
    ASSERT_TRUE(waitUntil([&] { return !sender.connected(); }));
    sender.publishOnce("test/lift1/command", "while away");
    EXPECT_EQ(sender.unpublished(), 1u) << "a message of the moment is not kept for the next connection";

    ASSERT_TRUE(broker.start()); // a fresh broker: no subscription of the receiver's survives
    ASSERT_TRUE(waitUntil([&] { return receiver.connections() == 2 && sender.connections() == 2; }));
    ASSERT_TRUE(waitUntil([&] {
        // Sent repeatedly because the receiver may be connected before its renewed subscription is
        // in force. Duplicates do no harm, as has() asks only whether the message came at all.
        sender.publishOnce("test/lift1/command", "after the restart");
        return received.has("test/lift1/command after the restart");
    }));
    EXPECT_FALSE(received.has("test/lift1/command while away"));
}

} // namespace
