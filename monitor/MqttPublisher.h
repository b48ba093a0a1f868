#pragma once
// The monitor's one connection to its MQTT broker (libmosquitto, its own network thread). Publishing never
// waits for the broker: a message is handed to the network thread, or counted as unpublished while the
// broker is away or too much is still on the way. An alarm event (not retained) is never lost that way: it
// waits in UnsentEvents, kept in a file, until the broker acknowledges it; the events go out one at a time,
// in order, and the one on the way at a break is sent again with the next connection. Retained messages are also kept and sent again after
// every reconnect, so availability, states and discovery come back with a broker that kept nothing; one
// that a newer one replaces before it could be sent counts as unpublished.
// The status topic says "online" while connected; the broker publishes the last will "offline" when the
// connection breaks without a goodbye. With a subscription, every (re)connection subscribes to it anew, and
// each message that comes on it is handed to the callback on the network thread.

#include "MonitorConfig.h"
#include "StopSignal.h"
#include "UnsentEvents.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

struct mosquitto;

class MqttPublisher {
public:
    struct Settings {
        BrokerConfig broker;
        QString statusTopic;
        std::int64_t queueLimit = 1000;      // messages on the way to the broker at most
        unsigned reconnectPauseMin = 1;      // seconds; the pause grows with every failed try
        unsigned reconnectPauseMax = 5;
        QString eventFile;                   // where unsent alarm events are kept; in memory only when empty
        std::size_t eventLimit = 1000;       // alarm events kept at most; the oldest is dropped first
        QString subscription;                // a topic filter, QoS 1; none when empty
        // Runs on the network thread for every message on the subscription; it must not wait for anything.
        std::function<void(const QString& topic, const QByteArray& payload)> received;
    };

    explicit MqttPublisher(Settings settings);
    ~MqttPublisher();
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // Sets the client up and starts the network thread; an error text when the client could not be set up
    // (a bad TLS file). A broker that is away, refuses the login or fails the TLS handshake is no error: the
    // thread tries again with a pause that doubles from the least to the most, back to the least after a
    // connection. Each kind of failure (its reason: the system's, the broker's refusal, TLS's) is logged once
    // with the broker's address until the next connection; every try at debug level.
    QString start();
    // Any thread; never blocks on the network.
    void publish(const QString& topic, const QByteArray& payload, bool retained);
    // A message of the moment (an answer to a request): not retained and not kept; counted as unpublished
    // while the broker is away. Any thread; never blocks on the network.
    void publishOnce(const QString& topic, const QByteArray& payload);
    // Publishes "offline" on the status topic, waits at most `wait` for what is on the way, says goodbye to the
    // broker and ends the network thread. Further publishing is counted as unpublished.
    void finish(std::chrono::milliseconds wait);

    bool connected() const { return connected_.load(); }
    std::uint64_t unpublished() const { return unpublished_.load(); }
    std::uint64_t connections() const { return connections_.load(); }
    std::size_t unsentEvents() const;

private:
    static constexpr int kNoMessage = -1;

    Settings settings_;
    mosquitto* client_ = nullptr;
    // Ours, not libmosquitto's: that one gives up for good after a TLS failure.
    std::thread network_;
    std::atomic<bool> connected_{false};
    StopSignal finished_; // no more publishing and no pause; the thread ends after its goodbye
    std::atomic<bool> stopping_{false}; // the thread ends now
    std::atomic<std::int64_t> onTheWay_{0};
    std::atomic<std::uint64_t> unpublished_{0};
    std::atomic<std::uint64_t> connections_{0};

    std::mutex retainedLock_; // guards retained_ and unsent_
    QHash<QString, QByteArray> retained_;
    QSet<QString> unsent_; // retained topics whose latest message waits for the next connection

    mutable std::mutex eventLock_; // guards events_ and eventOnTheWay_
    UnsentEvents events_;
    int eventOnTheWay_ = kNoMessage; // libmosquitto's id of the oldest event, sent and not yet acknowledged

    std::mutex failureLock_;    // guards the three below; libmosquitto's callbacks run in the network thread
    QStringList attemptErrors_; // libmosquitto's error lines during the current try
    int refusal_ = 0;           // the broker's refusal of the current try (CONNACK code)
    QSet<QString> told_;        // failure reasons logged since the last connection

    QString configure();
    void run();
    // One connection from its try to its end; libmosquitto's result.
    int serve();
    QString address() const;
    QString failureReason(int result);
    void tellFailure(int result, std::chrono::seconds pause);
    void pause(std::chrono::seconds length);
    // Keeps a retained message for every later connection; true when it waits for the next one.
    bool keepRetained(const QString& topic, const QByteArray& payload);
    // Hands one message to libmosquitto; false when it refused it.
    bool send(const QString& topic, const QByteArray& payload, bool retained);
    void resendRetained();
    // Subscribes to the subscription, if any, in a new connection.
    void subscribe();
    // Sends the oldest event when connected and none is on the way; under eventLock_.
    void sendOldestEvent();
    // True when `messageId` was the event on the way, which then counts as sent.
    bool eventAcknowledged(int messageId);
    void waitUntilSent(std::chrono::milliseconds wait) const;

    static void onConnect(mosquitto* client, void* self, int result);
    static void onDisconnect(mosquitto* client, void* self, int result);
    static void onPublish(mosquitto* client, void* self, int messageId);
    static void onMessage(mosquitto* client, void* self, const struct mosquitto_message* message);
    static void onLog(mosquitto* client, void* self, int level, const char* text);
};
