#pragma once
// A libmosquitto client that subscribes to a topic filter and keeps every message it receives, for tests
// to wait for and inspect.

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

struct mosquitto;

struct MqttMessage {
    QString topic;
    QByteArray payload;
    bool retained = false;
};

class MqttSubscriber {
public:
    // Connects to 127.0.0.1:`port` and subscribes to `filter`; connected() says whether that worked.
    MqttSubscriber(int port, const QString& filter);
    ~MqttSubscriber();
    MqttSubscriber(const MqttSubscriber&) = delete;
    MqttSubscriber& operator=(const MqttSubscriber&) = delete;

    bool connected() const { return client_ != nullptr; }
    std::vector<MqttMessage> messages() const;
    // The first message from index `from` on that matches, waiting a generous time for it.
    std::optional<MqttMessage> waitFor(const std::function<bool(const MqttMessage&)>& match, std::size_t from = 0,
                                       int milliseconds = 30000) const;
    // The newest message on `topic`, waiting for the first one.
    std::optional<MqttMessage> latest(const QString& topic, int milliseconds = 30000) const;
    std::size_t count() const;

private:
    mosquitto* client_ = nullptr;
    mutable std::mutex lock_; // guards messages_
    mutable std::condition_variable arrived_;
    std::vector<MqttMessage> messages_;
    bool subscribed_ = false; // guarded by lock_

    static void onMessage(mosquitto*, void* self, const struct mosquitto_message* message);
    static void onSubscribe(mosquitto*, void* self, int, int, const int*);
};
