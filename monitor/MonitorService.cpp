#include "MonitorService.h"

#include "LogCategories.h"
#include "MonitorStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <thread>

namespace {
// The monitor's own folder: its archive's, or its state folder when it keeps no archive.
QString ownFolder(const MonitorConfig& config) {
    if (!config.archiveFolder.isEmpty())
        return config.archiveFolder;
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    return (state.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/state") : state) +
           QStringLiteral("/vkp-monitor");
}

MqttPublisher::Settings publisherSettings(const MonitorConfig& config, const TopicLayout& topics,
                                          RemoteCommands& commands) {
    MqttPublisher::Settings settings;
    settings.subscription = commands.subscription();
    settings.received = [&commands](const QString& topic, const QByteArray& payload) {
        commands.receive(topic, payload);
    };
    settings.broker = config.broker;
    settings.statusTopic = topics.status();
    // Relay ids have no ".", so no relay's archive folder has this name.
    settings.eventFile = ownFolder(config) + QStringLiteral("/unsent-events.json");
    return settings;
}
// Each relay's journal file in the monitor's folder, beside the relay's archive folder (relay ids have no
// ".", so no archive folder has its name); the archive folder itself holds the archive's files alone.
void placeJournals(MonitorConfig& config) {
    const QString folder = ownFolder(config);
    for (LineConfig& line : config.lines)
        for (RelayConfig& relay : line.relays)
            relay.journalFile = folder + '/' + relay.id + QStringLiteral(".journal.json");
}

StatePacing::Settings statePacing(const BrokerConfig& broker) {
    return {broker.deadband, std::chrono::seconds(broker.stateInterval)};
}
} // namespace

MonitorService::MonitorService(MonitorConfig config)
    : config_(std::move(config)), topics_(config_.broker),
      commands_(config_, [this](const QString& topic, const QByteArray& payload) { publisher_.publishOnce(topic, payload); }),
      publisher_(publisherSettings(config_, topics_, commands_)),
      mqtt_(publisher_, topics_, statePacing(config_.broker), &commands_),
      catalog_(RelayCatalog::load(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"))) {
    placeJournals(config_);
}

MonitorService::~MonitorService() { stop(); }

QString MonitorService::start() {
    std::size_t relays = 0;
    for (const LineConfig& line : config_.lines)
        relays += line.relays.size();
    // Before any thread of ours logs: Qt sets its message format up with the first message, here on one thread.
    qCInfo(lcMonitor).noquote() << MonitorText::logStarting.arg(config_.lines.size())
                                       .arg(relays)
                                       .arg(config_.broker.host + ':' + QString::number(config_.broker.port));
    if (QString error = publisher_.start(); !error.isEmpty())
        return error;
    running_ = true;
    // Every relay first: the sink's table of relays is fixed before any line's thread reads it.
    for (const LineConfig& line : config_.lines)
        for (const RelayConfig& relay : line.relays)
            mqtt_.announce(relay, line);
    for (const LineConfig& line : config_.lines) {
        lines_.push_back(std::make_unique<LineThread>(line, mqtt_, catalog_, config_.archiveFolder));
        lines_.back()->start();
    }
    return {};
}

void MonitorService::stop() {
    if (!running_)
        return;
    running_ = false;
    for (const auto& line : lines_)
        line->stopPolling();
    // All at once: each writer may sleep out up to a second of its record interval before it finishes.
    std::vector<std::thread> finishing;
    for (const auto& line : lines_)
        for (const auto& archive : line->archives())
            finishing.emplace_back([&archive] { archive->stop(); });
    for (std::thread& thread : finishing)
        thread.join();
    lines_.clear();
    commands_.refuseWaiting();
    qCInfo(lcMonitor).noquote() << MonitorText::logStopped.arg(publisher_.unpublished());
    publisher_.finish(kGoodbyeWait);
}
