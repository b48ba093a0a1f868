#pragma once
// Publishes the relays' availability, states and alarm events, and announces their entities to Home
// Assistant. Every alarm event goes out; a state when StatePacing says it is due, and the latest one again
// as soon as the broker is connected anew (a broker that restarted keeps no retained state).

#include "HomeAssistantDiscovery.h"
#include "IRelaySink.h"
#include "MqttPublisher.h"
#include "RemoteCommands.h"
#include "StatePacing.h"
#include "TopicLayout.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

class MqttRelaySink : public IRelaySink {
public:
    // With `commands`, the relays' commands through the broker are carried out between their cycles, and
    // those on offer announced as buttons.
    MqttRelaySink(MqttPublisher& publisher, const TopicLayout& topics, StatePacing::Settings pacing,
                  RemoteCommands* commands = nullptr)
        : publisher_(publisher), topics_(topics), pacing_(pacing), commands_(commands) {}

    // Every relay, before its line's thread starts. Its entities are announced (retained) with its first
    // cycle that knows its firmware, and again when the firmware changes or the broker is connected anew:
    // the values that firmware has, and the ones it lacks withdrawn.
    void announce(const RelayConfig& relay, const LineConfig& line);
    void availability(const RelayConfig& relay, bool online) override;
    void identified(const RelayConfig& relay, const QString& model) override;
    void betweenCycles(const RelayConfig& relay, const CommandTarget& target) override;
    void lineHealth(const RelayConfig& relay, const LineHealth& health) override;
    void cycleDone(const RelayConfig& relay, const RelayReading& reading,
                   const std::vector<RelayReading::AlarmChange>& changes) override;
    // Each new entry as an event (queued until the broker acknowledges it), then the whole journal retained.
    void journalRead(const RelayConfig& relay, const JournalNews& news) override;

private:
    // What was told of one relay. The keys are fixed before the line threads start; each entry is touched by
    // its relay's line thread only.
    struct Told {
        HomeAssistantDiscovery discovery;
        HomeAssistantDiscovery::Device device; // firmware 0: not announced yet
        std::uint64_t deviceConnection = 0;     // the broker connection it was announced in
        QString model;
        std::optional<RelayReading> state;     // published last
        StatePacing::Clock::time_point stateAt;
        std::uint64_t stateConnection = 0;      // the broker connection it was published in
        LineHealth health;                      // told before the relay's cycle
    };

    MqttPublisher& publisher_;
    const TopicLayout& topics_;
    StatePacing pacing_;
    RemoteCommands* commands_;
    std::map<QString, Told> told_; // by relay id

    void discover(const RelayReading& reading, Told& told);
    void publishStateWhenDue(const RelayConfig& relay, const RelayReading& reading, Told& told);
};
