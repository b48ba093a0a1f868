#include "MqttPublisher.h"

#include "LogCategories.h"
#include "MonitorStrings.h"

#include <mosquitto.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr int kKeepAliveSeconds = 30;
// At least once, every message: an alarm event or a relay's last state must not vanish on a busy network.
constexpr int kQos = 1;

void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString errorText(int code) { return QString::fromUtf8(mosquitto_strerror(code)); }
} // namespace

MqttPublisher::MqttPublisher(Settings settings) : settings_(std::move(settings)) { initialiseLibrary(); }

MqttPublisher::~MqttPublisher() {
    finish(std::chrono::milliseconds(0));
    if (client_)
        mosquitto_destroy(client_);
}

QString MqttPublisher::start() {
    client_ = mosquitto_new(settings_.broker.clientId.toUtf8().constData(), true, this);
    if (!client_)
        return errorText(MOSQ_ERR_NOMEM);
    if (QString error = configure(); !error.isEmpty())
        return error;
    firstConnect_ = std::thread([this] { connectFirst(); });
    return {};
}

void MqttPublisher::connectFirst() {
    const BrokerConfig& broker = settings_.broker;
    const QByteArray host = broker.host.toUtf8();
    std::chrono::seconds pause(settings_.reconnectPauseMin);
    std::unique_lock lock(startLock_);
    while (!finished_.load()) {
        const int tried = mosquitto_connect_async(client_, host.constData(), broker.port, kKeepAliveSeconds);
        if (tried == MOSQ_ERR_SUCCESS) {
            const int started = mosquitto_loop_start(client_);
            loopRunning_ = started == MOSQ_ERR_SUCCESS;
            if (!loopRunning_)
                qCWarning(lcMqtt) << "no network thread:" << errorText(started);
            return;
        }
        qCWarning(lcMqtt) << "broker" << broker.host << broker.port << "not reached:" << errorText(tried) << "- next try in"
                          << pause.count() << "s";
        startWake_.wait_for(lock, pause, [this] { return finished_.load(); });
        pause = std::min(pause * 2, std::chrono::seconds(settings_.reconnectPauseMax));
    }
}

QString MqttPublisher::configure() {
    const BrokerConfig& broker = settings_.broker;
    mosquitto_connect_callback_set(client_, &MqttPublisher::onConnect);
    mosquitto_disconnect_callback_set(client_, &MqttPublisher::onDisconnect);
    mosquitto_publish_callback_set(client_, &MqttPublisher::onPublish);
    mosquitto_reconnect_delay_set(client_, settings_.reconnectPauseMin, settings_.reconnectPauseMax, true);
    // A state goes out as soon as its cycle ends, not when the broker acknowledges the one before (Nagle).
    mosquitto_int_option(client_, MOSQ_OPT_TCP_NODELAY, 1);
    const QByteArray offline = MonitorText::offline.toUtf8();
    int rc = mosquitto_will_set(client_, settings_.statusTopic.toUtf8().constData(), int(offline.size()),
                                offline.constData(), kQos, true);
    if (rc == MOSQ_ERR_SUCCESS && !broker.user.isEmpty())
        rc = mosquitto_username_pw_set(client_, broker.user.toUtf8().constData(),
                                       broker.password.isEmpty() ? nullptr : broker.password.toUtf8().constData());
    if (rc == MOSQ_ERR_SUCCESS && !broker.caFile.isEmpty())
        rc = mosquitto_tls_set(client_, broker.caFile.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr);
    return rc == MOSQ_ERR_SUCCESS ? QString() : errorText(rc);
}

void MqttPublisher::publish(const QString& topic, const QByteArray& payload, bool retained) {
    if (retained && keepRetained(topic, payload))
        return;
    if (finished_.load() || !connected_.load() || onTheWay_.load() >= settings_.queueLimit || !send(topic, payload, retained))
        ++unpublished_;
}

bool MqttPublisher::keepRetained(const QString& topic, const QByteArray& payload) {
    std::lock_guard lock(retainedLock_);
    retained_.insert(topic, payload);
    if (connected_.load() || finished_.load())
        return false;
    // Sent with the next connection; an older one that waited for it is lost.
    if (unsent_.contains(topic))
        ++unpublished_;
    unsent_.insert(topic);
    return true;
}

bool MqttPublisher::send(const QString& topic, const QByteArray& payload, bool retained) {
    ++onTheWay_;
    const int rc = mosquitto_publish(client_, nullptr, topic.toUtf8().constData(), int(payload.size()),
                                     payload.constData(), kQos, retained);
    if (rc == MOSQ_ERR_SUCCESS)
        return true;
    --onTheWay_;
    qCDebug(lcMqtt) << "not published:" << topic << errorText(rc);
    return false;
}

void MqttPublisher::resendRetained() {
    std::vector<std::pair<QString, QByteArray>> messages;
    {
        std::lock_guard lock(retainedLock_);
        unsent_.clear();
        for (auto it = retained_.cbegin(); it != retained_.cend(); ++it)
            messages.emplace_back(it.key(), it.value());
    }
    for (const auto& [topic, payload] : messages)
        if (!send(topic, payload, true))
            ++unpublished_;
}

void MqttPublisher::finish(std::chrono::milliseconds wait) {
    {
        std::lock_guard lock(startLock_);
        if (finished_.exchange(true))
            return;
    }
    startWake_.notify_all();
    if (firstConnect_.joinable())
        firstConnect_.join();
    if (!loopRunning_)
        return;
    const bool wasConnected = connected_.load();
    if (wasConnected) {
        send(settings_.statusTopic, MonitorText::offline.toUtf8(), true);
        waitUntilSent(wait);
    }
    mosquitto_disconnect(client_);
    // A thread that waits for its next reconnect try would sleep out the whole pause: cancel it instead.
    mosquitto_loop_stop(client_, !wasConnected);
    loopRunning_ = false;
    connected_ = false;
}

void MqttPublisher::waitUntilSent(std::chrono::milliseconds wait) const {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (onTheWay_.load() > 0 && connected_.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void MqttPublisher::onConnect(mosquitto*, void* self, int result) {
    auto* publisher = static_cast<MqttPublisher*>(self);
    if (result != 0) {
        qCWarning(lcMqtt) << "broker refused the connection:" << QString::fromUtf8(mosquitto_connack_string(result));
        return;
    }
    qCInfo(lcMqtt) << "connected to" << publisher->settings_.broker.host << publisher->settings_.broker.port;
    // What was on the way before a break is gone with the old connection.
    publisher->onTheWay_ = 0;
    publisher->connected_ = true;
    ++publisher->connections_;
    if (publisher->finished_.load())
        return;
    {
        std::lock_guard lock(publisher->retainedLock_);
        publisher->retained_.insert(publisher->settings_.statusTopic, MonitorText::online.toUtf8());
    }
    publisher->resendRetained();
}

void MqttPublisher::onDisconnect(mosquitto*, void* self, int result) {
    auto* publisher = static_cast<MqttPublisher*>(self);
    publisher->connected_ = false;
    if (result != 0 && !publisher->finished_.load())
        qCWarning(lcMqtt) << "connection to the broker lost:" << errorText(result);
}

void MqttPublisher::onPublish(mosquitto*, void* self, int) {
    auto* publisher = static_cast<MqttPublisher*>(self);
    if (publisher->onTheWay_.fetch_sub(1) <= 0)
        publisher->onTheWay_ = 0;
}
