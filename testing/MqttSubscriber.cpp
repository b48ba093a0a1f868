/*
 * Receives messages on libmosquitto's network thread and hands them to the test's threads through
 * messages_. The two callbacks change the shared state under lock_ and then notify arrived_, on
 * which the constructor and waitFor() sleep. messages_ only grows, so a count() taken earlier
 * remains a valid starting index for waitFor().
 */
#include "MqttSubscriber.h"

#include <mosquitto.h>

MqttSubscriber::MqttSubscriber(int port, const QString& filter) {
    mosquitto_lib_init();
    // Without an id of its own the client needs a clean session, and the library makes up an id.
    // `this` comes back to the static callbacks as `self`.
    mosquitto* client = mosquitto_new(nullptr, true, this);
    mosquitto_message_callback_set(client, &MqttSubscriber::onMessage);
    mosquitto_subscribe_callback_set(client, &MqttSubscriber::onSubscribe);
    // Subscribed before the test goes on: the network thread sends the subscription, the broker confirms it.
    if (mosquitto_connect(client, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS ||
        mosquitto_subscribe(client, nullptr, filter.toUtf8().constData(), 1) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS) {
        // client_ is still null here, so connected() reports the failure and the destructor leaves
        // the destroyed client alone.
        mosquitto_destroy(client);
        return;
    }
    client_ = client;
    std::unique_lock lock(lock_);
    arrived_.wait_for(lock, std::chrono::seconds(20), [this] { return subscribed_; });
}

void MqttSubscriber::onSubscribe(mosquitto*, void* self, int, int, const int*) {
    auto* subscriber = static_cast<MqttSubscriber*>(self);
    {
        // Setting the flag under the lock keeps the notification from falling between the
        // constructor's check of subscribed_ and its sleep.
        std::lock_guard lock(subscriber->lock_);
        subscriber->subscribed_ = true;
    }
    subscriber->arrived_.notify_all();
}

MqttSubscriber::~MqttSubscriber() {
    if (!client_)
        return;
    // The disconnect lets the network loop end by itself, so loop_stop() can join the thread
    // without forcing it. Only then is the client destroyed, when no callback can still reach this
    // object.
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, false);
    mosquitto_destroy(client_);
}

void MqttSubscriber::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* subscriber = static_cast<MqttSubscriber*>(self);
    // Topic and payload are copied because the library frees the message once the callback
    // returns.
    MqttMessage received{QString::fromUtf8(message->topic),
                         QByteArray(static_cast<const char*>(message->payload), message->payloadlen), message->retain};
    {
        std::lock_guard lock(subscriber->lock_);
        subscriber->messages_.push_back(std::move(received));
    }
    subscriber->arrived_.notify_all();
}

std::vector<MqttMessage> MqttSubscriber::messages() const {
    std::lock_guard lock(lock_);
    return messages_;
}

std::size_t MqttSubscriber::count() const {
    std::lock_guard lock(lock_);
    return messages_.size();
}

// The predicate is tested before the first sleep, so a message already stored is returned at once;
// a time-out gives an empty result. With `from` 3, messages 0 to 2 are ignored. `match` runs with
// lock_ held, so it must not call messages(), count() or any other method that takes the lock.
std::optional<MqttMessage> MqttSubscriber::waitFor(const std::function<bool(const MqttMessage&)>& match,
                                                   std::size_t from, int milliseconds) const {
    std::unique_lock lock(lock_);
    std::optional<MqttMessage> found;
    arrived_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] {
        for (std::size_t i = from; i < messages_.size(); ++i)
            if (match(messages_[i])) {
                found = messages_[i];
                return true;
            }
        return false;
    });
    return found;
}

// waitFor() only makes sure that the topic has a message; the search from the back then finds the
// newest. If 1 and then 2 have arrived, waitFor() finds 1 and this returns 2.
std::optional<MqttMessage> MqttSubscriber::latest(const QString& topic, int milliseconds) const {
    if (!waitFor([&](const MqttMessage& m) { return m.topic == topic; }, 0, milliseconds))
        return std::nullopt;
    std::lock_guard lock(lock_);
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
        if (it->topic == topic)
            return *it;
    return std::nullopt;
}
