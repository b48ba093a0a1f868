// The publisher's subscription: messages on it reach the callback, also after the broker has restarted and
// kept nothing; a message of the moment is sent while connected and counted as unpublished otherwise.
#include "MosquittoBroker.h"
#include "MqttPublisher.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Checks first and sleeps afterwards, so the condition is called at least once and then about
// every 10 ms. The test below relies on this to send a message again on each try.
bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(10ms);
    return true;
}

// The callback adds messages while the test searches them, hence the lock in each method and the
// mutable mutex for the const ones. Topic and payload are joined by one space, the form that has()
// expects.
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

// The host is left at the default of the settings. Each client gets its own id, because a broker
// drops the older connection when an id appears twice, and its own status topic, so that the two
// do not overwrite each other's status.
MqttPublisher::Settings settingsFor(const MosquittoBroker& broker, const char* clientId) {
    MqttPublisher::Settings settings;
    settings.broker.port = broker.port();
    settings.broker.clientId = clientId;
    settings.statusTopic = QStringLiteral("test/%1/status").arg(clientId);
    settings.reconnectPauseMax = 1;
    return settings;
}

TEST(MqttSubscriptionTest, MessagesReachTheCallbackAlsoAfterTheBrokerRestarted) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start());
    // Must outlive the receiver, whose callback refers to it; being declared earlier, it is
    // destroyed later.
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
    // Neither topic fits "test/+/command": one ends in another word, the other has a level too
    // many. They are sent ahead of "second", whose arrival then gives the two checks for absence
    // their meaning.
    sender.publishOnce("test/lift1/state", "not subscribed");
    sender.publishOnce("test/lift1/command/result", "not subscribed");
    sender.publishOnce("test/lift2/command", "second");
    ASSERT_TRUE(waitUntil([&] { return received.has("test/lift2/command second"); }));
    EXPECT_FALSE(received.has("test/lift1/state not subscribed"));
    EXPECT_FALSE(received.has("test/lift1/command/result not subscribed"));
    EXPECT_EQ(sender.unpublished(), 0u);

    broker.stop();
    // Waits until the sender itself has noticed the loss; before that, the next message could
    // still be taken as sent and not be counted.
    ASSERT_TRUE(waitUntil([&] { return !sender.connected(); }));
    sender.publishOnce("test/lift1/command", "while away");
    EXPECT_EQ(sender.unpublished(), 1u) << "a message of the moment is not kept for the next connection";

    ASSERT_TRUE(broker.start()); // a fresh broker: no subscription of the receiver's survives
    // A count of 2 means the first connection plus one after the restart, so a connection not yet
    // known to be dead cannot pass for the new one.
    ASSERT_TRUE(waitUntil([&] { return receiver.connections() == 2 && sender.connections() == 2; }));
    ASSERT_TRUE(waitUntil([&] {
        sender.publishOnce("test/lift1/command", "after the restart");
        return received.has("test/lift1/command after the restart");
    }));
    // Checked after a later message has come through, so a message kept back for the new
    // connection would have had its chance to arrive.
    EXPECT_FALSE(received.has("test/lift1/command while away"));
}

} // namespace
