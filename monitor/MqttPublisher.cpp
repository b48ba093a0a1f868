/*
 * Keeps one libmosquitto client alive from a thread of its own. start() configures the client and
 * launches run(), which tries to connect, steps the connection through serve() until it breaks,
 * then reports the failure and pauses. The callbacks fire inside those steps: onConnect() restores
 * subscription, retained messages and the waiting event, and onPublish() moves the event queue on.
 * Publishing threads and the network thread share atomics and three separately locked groups of
 * state. Shutdown has two stages: finished_ ends publishing and retries, and stopping_ ends the
 * loop once the goodbye had its chance.
 */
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
// A step of the network thread waits this long for the network at most: the longest a stop waits for it.
constexpr int kLoopStepMs = 200;
// 3 * 200 = 600 ms: room for the step already running and for the ones that send the goodbye.
constexpr std::chrono::milliseconds kGoodbyeStep{3 * kLoopStepMs};
// libmosquitto's error lines kept as the reason of a failed try.
constexpr qsizetype kMaxErrorLines = 4;

// Library setup is global and not thread-safe, so publishers built at the same time must share one
// call.
void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString errorText(int code) { return QString::fromUtf8(mosquitto_strerror(code)); }
} // namespace

// events_ reads settings_, not the moved-from parameter. This relies on settings_ being declared
// before events_ in the class.
MqttPublisher::MqttPublisher(Settings settings)
    : settings_(std::move(settings)), events_(settings_.eventFile, settings_.eventLimit) {
    initialiseLibrary();
}

MqttPublisher::~MqttPublisher() {
    // The network thread uses client_, so it has to be joined before the client is destroyed.
    finish(std::chrono::milliseconds(0));
    if (client_)
        mosquitto_destroy(client_);
}

QString MqttPublisher::start() {
    // True asks for a clean session; `this` comes back to the static callbacks as `self`.
    client_ = mosquitto_new(settings_.broker.clientId.toUtf8().constData(), true, this);
    if (!client_)
        return errorText(MOSQ_ERR_NOMEM);
    // On an error no thread is started; the client stays in client_ for the destructor.
    if (QString error = configure(); !error.isEmpty())
        return error;
    network_ = std::thread([this] { run(); });
    return {};
}

void MqttPublisher::run() {
    const QByteArray host = settings_.broker.host.toUtf8();
    std::chrono::seconds pause(settings_.reconnectPauseMin);
    while (!stopping_.load() && !finished_.stopped()) {
        {
            // Otherwise an earlier refusal would hide the reason of this try in failureReason().
            std::lock_guard lock(failureLock_);
            attemptErrors_.clear();
            refusal_ = 0;
        }
        // A successful connect call means just that the try has begun. The counter rises in
        // onConnect(), so comparing it afterwards tells a broken connection from one that was
        // never accepted.
        const std::uint64_t before = connections_.load();
        int result = mosquitto_connect_async(client_, host.constData(), settings_.broker.port, kKeepAliveSeconds);
        if (result == MOSQ_ERR_SUCCESS)
            result = serve();
        // An end that finish() asked for is no failure: nothing is logged and no pause follows.
        if (stopping_.load() || finished_.stopped())
            return;
        if (connections_.load() != before)
            pause = std::chrono::seconds(settings_.reconnectPauseMin);
        tellFailure(result, pause);
        // `this->` is needed because the local variable hides the method.
        this->pause(pause);
        // With the default limits of 1 and 5 seconds, failed tries wait 1, 2, 4, 5, 5 seconds: 4
        // doubles to 8 and is cut to 5.
        pause = std::min(pause * 2, std::chrono::seconds(settings_.reconnectPauseMax));
    }
}

int MqttPublisher::serve() {
    int result = MOSQ_ERR_SUCCESS;
    // The callbacks run inside this call, so a slow one delays sending, acknowledgements and the
    // check of stopping_.
    while (!stopping_.load() && result == MOSQ_ERR_SUCCESS)
        result = mosquitto_loop(client_, kLoopStepMs, 1);
    return result;
}

// Waits on finished_ instead of plainly sleeping, since finish() joins this thread and would have
// to sit out the pause.
void MqttPublisher::pause(std::chrono::seconds length) { finished_.sleepFor(length); }

QString MqttPublisher::address() const {
    const BrokerConfig& broker = settings_.broker;
    // An IPv6 address has colons of its own: "::1" with port 1883 becomes "[::1]:1883".
    const QString host = broker.host.contains(':') ? '[' + broker.host + ']' : broker.host;
    return host + ':' + QString::number(broker.port);
}

// The most telling reason wins: the broker's refusal, then the collected TLS lines, then the
// general text of the code. It takes failureLock_ itself, so the caller must not hold it.
QString MqttPublisher::failureReason(int result) {
    std::lock_guard lock(failureLock_);
    if (refusal_ != 0)
        return QString::fromUtf8(mosquitto_connack_string(refusal_));
    if (result == MOSQ_ERR_TLS && !attemptErrors_.isEmpty())
        return QStringLiteral("TLS: ") + attemptErrors_.join(QStringLiteral("; "));
    return errorText(result);
}

void MqttPublisher::tellFailure(int result, std::chrono::seconds pause) {
    const QString reason = failureReason(result);
    qCDebug(lcMqtt).noquote() << MonitorText::logBrokerTry.arg(address(), reason).arg(pause.count());
    bool firstOfItsKind = false;
    {
        // Three tries failing for one reason give three debug lines and one warning; a different
        // reason gets its own. onConnect() empties the set, so the next outage is warned of again.
        std::lock_guard lock(failureLock_);
        firstOfItsKind = !told_.contains(reason);
        told_.insert(reason);
    }
    if (firstOfItsKind)
        qCWarning(lcMqtt).noquote() << MonitorText::logBrokerFailure.arg(address(), reason)
                                           .arg(settings_.reconnectPauseMin)
                                           .arg(settings_.reconnectPauseMax);
}

// Has to run before the first connection try, because the will and the login travel in the connect
// request. The first failing step skips the ones after it and gives the error text.
QString MqttPublisher::configure() {
    const BrokerConfig& broker = settings_.broker;
    mosquitto_connect_callback_set(client_, &MqttPublisher::onConnect);
    mosquitto_disconnect_callback_set(client_, &MqttPublisher::onDisconnect);
    mosquitto_publish_callback_set(client_, &MqttPublisher::onPublish);
    mosquitto_message_callback_set(client_, &MqttPublisher::onMessage);
    mosquitto_log_callback_set(client_, &MqttPublisher::onLog);
    // The network thread is ours: publishing from the line threads only queues the message and wakes it.
    mosquitto_threaded_set(client_, true);
    // A state goes out as soon as its cycle ends, not when the broker acknowledges the one before (Nagle).
    mosquitto_int_option(client_, MOSQ_OPT_TCP_NODELAY, 1);
    const QByteArray offline = MonitorText::offline.toUtf8();
    // Retained and on the same topic as "online", so it replaces that message for later
    // subscribers too.
    int rc = mosquitto_will_set(client_, settings_.statusTopic.toUtf8().constData(), int(offline.size()),
                                offline.constData(), kQos, true);
    // Null means no password at all, which differs from sending an empty one.
    if (rc == MOSQ_ERR_SUCCESS && !broker.user.isEmpty())
        rc = mosquitto_username_pw_set(client_, broker.user.toUtf8().constData(),
                                       broker.password.isEmpty() ? nullptr : broker.password.toUtf8().constData());
    // TLS is switched on by the CA file alone; the client presents no certificate of its own.
    if (rc == MOSQ_ERR_SUCCESS && !broker.caFile.isEmpty())
        rc = mosquitto_tls_set(client_, broker.caFile.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr);
    return rc == MOSQ_ERR_SUCCESS ? QString() : errorText(rc);
}

void MqttPublisher::publish(const QString& topic, const QByteArray& payload, bool retained) {
    if (!retained) {
        std::lock_guard lock(eventLock_);
        // The event joins the queue first, and what goes out next is the oldest one, perhaps not
        // this one. Events are not counted in onTheWay_, so queueLimit does not hold them back.
        if (!events_.push({topic, payload}))
            ++unpublished_;
        sendOldestEvent();
        return;
    }
    if (keepRetained(topic, payload))
        return;
    // The limit is approximate: with 999 on the way and a limit of 1000, two threads can both pass
    // the check and make it 1001.
    if (finished_.stopped() || !connected_.load() || onTheWay_.load() >= settings_.queueLimit ||
        !send(topic, payload, retained))
        ++unpublished_;
}

// Skips both the event queue and the retained store, so a message that cannot go out now leaves
// nothing but its count.
void MqttPublisher::publishOnce(const QString& topic, const QByteArray& payload) {
    if (finished_.stopped() || !connected_.load() || onTheWay_.load() >= settings_.queueLimit ||
        !send(topic, payload, false))
        ++unpublished_;
}

bool MqttPublisher::keepRetained(const QString& topic, const QByteArray& payload) {
    std::lock_guard lock(retainedLock_);
    // Stored even when it can be sent at once, because resendRetained() needs the latest payload
    // of each topic after a break.
    retained_.insert(topic, payload);
    if (connected_.load() || finished_.stopped())
        return false;
    // Sent with the next connection; an older one that waited for it is lost.
    if (unsent_.contains(topic))
        ++unpublished_;
    // Three states of one topic during an outage: the first is marked, the second and third each
    // count one as unpublished, and the third is sent on connecting.
    unsent_.insert(topic);
    return true;
}

bool MqttPublisher::send(const QString& topic, const QByteArray& payload, bool retained) {
    // Counted before the hand-over: the network thread may see the acknowledgement before
    // mosquitto_publish() returns.
    ++onTheWay_;
    const int rc = mosquitto_publish(client_, nullptr, topic.toUtf8().constData(), int(payload.size()),
                                     payload.constData(), kQos, retained);
    if (rc == MOSQ_ERR_SUCCESS)
        return true;
    --onTheWay_;
    qCDebug(lcMqtt).noquote() << MonitorText::logNotPublished.arg(topic, errorText(rc));
    return false;
}

void MqttPublisher::sendOldestEvent() {
    const UnsentEvents::Event* oldest = events_.front();
    // The event is looked at, not removed; it leaves the queue in eventAcknowledged().
    if (!oldest || eventOnTheWay_ != kNoMessage || !connected_.load() || stopping_.load())
        return;
    int messageId = kNoMessage;
    // eventLock_ is held across this call, so an acknowledgement that comes very quickly waits
    // until the id is stored below.
    const int rc = mosquitto_publish(client_, &messageId, oldest->topic.toUtf8().constData(),
                                     int(oldest->payload.size()), oldest->payload.constData(), kQos, false);
    if (rc == MOSQ_ERR_SUCCESS)
        eventOnTheWay_ = messageId;
    else
        // Tried again with the next connection.
        qCDebug(lcMqtt).noquote() << MonitorText::logNotPublished.arg(oldest->topic, errorText(rc));
}

// Drives the queue: with A and B waiting, the acknowledgement of A removes it and sends B under
// the same lock. False means the id belongs to an ordinary message, which onPublish() then takes
// off onTheWay_.
bool MqttPublisher::eventAcknowledged(int messageId) {
    std::lock_guard lock(eventLock_);
    if (messageId != eventOnTheWay_ || eventOnTheWay_ == kNoMessage)
        return false;
    events_.pop();
    eventOnTheWay_ = kNoMessage;
    sendOldestEvent();
    return true;
}

std::size_t MqttPublisher::unsentEvents() const {
    std::lock_guard lock(eventLock_);
    return events_.size();
}

void MqttPublisher::resendRetained() {
    std::vector<std::pair<QString, QByteArray>> messages;
    {
        // Copied under the lock and sent without it, so publishing threads are not held up by the
        // sending.
        std::lock_guard lock(retainedLock_);
        unsent_.clear();
        for (auto it = retained_.cbegin(); it != retained_.cend(); ++it)
            messages.emplace_back(it.key(), it.value());
    }
    // queueLimit is not checked here. With 1200 topics and a limit of 1000, other direct messages
    // count as unpublished until 201 acknowledgements have come.
    for (const auto& [topic, payload] : messages)
        if (!send(topic, payload, true))
            ++unpublished_;
}

void MqttPublisher::finish(std::chrono::milliseconds wait) {
    // Lets the destructor call this again after an explicit finish().
    if (!finished_.stop())
        return;
    // There is no thread when start() was not called or failed.
    if (!network_.joinable())
        return;
    if (connected_.load()) {
        // Goes straight to send(), as publish() turns messages away once finished_ is stopped. It
        // is needed because a broker discards the will after a proper disconnect.
        send(settings_.statusTopic, MonitorText::offline.toUtf8(), true);
        waitUntilSent(wait);
        mosquitto_disconnect(client_);
        // The goodbye goes out with the network thread's next step.
        const auto deadline = std::chrono::steady_clock::now() + kGoodbyeStep;
        while (connected_.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Set after the goodbye, since serve() stops stepping as soon as it sees this flag and the
    // disconnect could stay unsent.
    stopping_ = true;
    network_.join();
    connected_ = false;
}

// Also ends when the connection breaks: run() makes no new try after finish() began, so waiting
// longer would bring nothing.
void MqttPublisher::waitUntilSent(std::chrono::milliseconds wait) const {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while ((onTheWay_.load() > 0 || unsentEvents() > 0) && connected_.load() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void MqttPublisher::onConnect(mosquitto*, void* self, int result) {
    auto* publisher = static_cast<MqttPublisher*>(self);
    if (result != 0) {
        std::lock_guard lock(publisher->failureLock_);
        publisher->refusal_ = result; // told with the try's end
        return;
    }
    qCInfo(lcMqtt).noquote() << MonitorText::logBrokerConnected.arg(publisher->address());
    {
        std::lock_guard lock(publisher->failureLock_);
        publisher->told_.clear();
    }
    // What was on the way before a break is gone with the old connection.
    publisher->onTheWay_ = 0;
    // Set before resendRetained(): a message kept after its copy was taken, with this still false,
    // would wait for yet another connection.
    publisher->connected_ = true;
    ++publisher->connections_;
    // A connection accepted during shutdown must not announce "online".
    if (publisher->finished_.stopped())
        return;
    publisher->subscribe();
    {
        // Put among the retained messages so that resendRetained() sends it with them. The lock
        // ends first because that method takes it again.
        std::lock_guard lock(publisher->retainedLock_);
        publisher->retained_.insert(publisher->settings_.statusTopic, MonitorText::online.toUtf8());
    }
    publisher->resendRetained();
    // With the old id left in place, sendOldestEvent() would return at once and the queue would
    // stand still.
    std::lock_guard lock(publisher->eventLock_);
    publisher->eventOnTheWay_ = kNoMessage; // gone with the old connection: sent again
    publisher->sendOldestEvent();
}

void MqttPublisher::onDisconnect(mosquitto*, void* self, int) {
    // Why is told with the try's end.
    static_cast<MqttPublisher*>(self)->connected_ = false;
}

void MqttPublisher::onPublish(mosquitto*, void* self, int messageId) {
    auto* publisher = static_cast<MqttPublisher*>(self);
    // Asked first because events were not added to onTheWay_ and must not lower it.
    if (publisher->eventAcknowledged(messageId))
        return;
    // A late acknowledgement after onConnect() reset the counter finds 0 and leaves -1, which is
    // put back to 0.
    if (publisher->onTheWay_.fetch_sub(1) <= 0)
        publisher->onTheWay_ = 0;
}

void MqttPublisher::subscribe() {
    if (settings_.subscription.isEmpty())
        return;
    // A clean session keeps no subscription from the connection before.
    const int rc = mosquitto_subscribe(client_, nullptr, settings_.subscription.toUtf8().constData(), kQos);
    // A failed request is just logged; the connection still serves for publishing.
    if (rc != MOSQ_ERR_SUCCESS)
        qCWarning(lcMqtt).noquote() << MonitorText::logNotSubscribed.arg(settings_.subscription, errorText(rc));
}

void MqttPublisher::onMessage(mosquitto*, void* self, const struct mosquitto_message* message) {
    auto* publisher = static_cast<MqttPublisher*>(self);
    if (!publisher->settings_.received || publisher->finished_.stopped())
        return;
    // Both are copied, as libmosquitto frees the message after the callback. The payload has no
    // terminating zero, so its length is passed.
    publisher->settings_.received(QString::fromUtf8(message->topic),
                                  QByteArray(static_cast<const char*>(message->payload), message->payloadlen));
}

void MqttPublisher::onLog(mosquitto*, void* self, int level, const char* text) {
    if (level != MOSQ_LOG_ERR)
        return;
    auto* publisher = static_cast<MqttPublisher*>(self);
    std::lock_guard lock(publisher->failureLock_);
    // The first four lines of a try are kept; a fifth is dropped.
    if (publisher->attemptErrors_.size() < kMaxErrorLines)
        publisher->attemptErrors_.append(QString::fromUtf8(text));
}
