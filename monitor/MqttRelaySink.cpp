/*
 * Turns what the line threads report about each relay into broker messages. announce() must create
 * a relay's Told entry first, since the later lookups use at(), which throws for an unknown id. A
 * finished cycle goes through cycleDone(): discovery, then alarm events, then the state if due.
 * Remembered connection numbers are compared with the publisher's, so a reconnect brings discovery
 * and state out again.
 */
#include "MqttRelaySink.h"

#include "JournalMessages.h"
#include "MonitorStrings.h"
#include "PortName.h"
#include "RelayMessages.h"

void MqttRelaySink::announce(const RelayConfig& relay, const LineConfig& line) {
    HomeAssistantDiscovery::Device device;
    if (PortName(line.port.toStdU16String()).isGateway())
        device.via = HomeAssistantDiscovery::gatewayIdentifier(topics_, line);
    if (commands_) {
        device.commands = commands_->offered(relay);
        device.commandTopic = topics_.command(relay);
    }
    // A second call with the same id would leave the first entry unchanged.
    told_.emplace(relay.id, Told{HomeAssistantDiscovery(topics_, relay), device, 0, {}, std::nullopt, {}, 0, {}});
}

void MqttRelaySink::discover(const RelayReading& reading, Told& told) {
    // Read once, before publishing: if the broker reconnects midway, the stored number is already
    // old and the next cycle announces again.
    const std::uint64_t connection = publisher_.connections();
    // Firmware 0 means not known yet. With the same firmware, going from connection 3 to 4 is
    // enough to announce again.
    if (reading.firmware == 0 || (reading.firmware == told.device.firmware && connection == told.deviceConnection))
        return;
    told.device.firmware = reading.firmware;
    told.deviceConnection = connection;
    // The family name stands in until identified() has given a model.
    told.device.model = told.model.isEmpty() ? MonitorText::familyModel : told.model;
    for (const HomeAssistantDiscovery::Entity& entity : told.discovery.entities(reading, told.device))
        publisher_.publish(entity.topic, entity.config, true);
}

void MqttRelaySink::availability(const RelayConfig& relay, bool online) {
    publisher_.publish(topics_.availability(relay), (online ? MonitorText::online : MonitorText::offline).toUtf8(),
                       true);
}

void MqttRelaySink::identified(const RelayConfig& relay, const QString& model) { told_.at(relay.id).model = model; }

void MqttRelaySink::betweenCycles(const RelayConfig& relay, const CommandTarget& target) {
    if (commands_)
        commands_->carryOut(relay, target);
}

void MqttRelaySink::lineHealth(const RelayConfig& relay, const LineHealth& health) {
    told_.at(relay.id).health = health;
}

void MqttRelaySink::cycleDone(const RelayConfig& relay, const RelayReading& reading,
                              const std::vector<RelayReading::AlarmChange>& changes) {
    Told& told = told_.at(relay.id);
    // Comes first so that the entities are announced before the values that belong to them.
    discover(reading, told);
    // Not retained, which sends them through the publisher's event queue and spares later
    // subscribers old alarms.
    for (const RelayReading::AlarmChange& change : changes)
        publisher_.publish(topics_.event(relay), RelayMessages::event(relay, change), false);
    publishStateWhenDue(relay, reading, told);
}

void MqttRelaySink::publishStateWhenDue(const RelayConfig& relay, const RelayReading& reading, Told& told) {
    const StatePacing::Clock::time_point now = StatePacing::Clock::now();
    const std::uint64_t connection = publisher_.connections();
    // A new connection overrides the pacing. The null pointer tells pacing_ that no state was
    // published yet.
    if (connection == told.stateConnection &&
        !pacing_.due(reading, told.state ? &*told.state : nullptr, now - told.stateAt))
        return;
    publisher_.publish(topics_.state(relay), RelayMessages::state(relay, reading, told.health), true);
    // Noted even while the broker is away: the publisher keeps the retained message, and the next
    // connection number makes a fresh state due.
    told.state = reading;
    told.stateAt = now;
    told.stateConnection = connection;
}

void MqttRelaySink::journalRead(const RelayConfig& relay, const JournalNews& news) {
    for (const JournalEntry& entry : news.fresh)
        publisher_.publish(topics_.journal(relay), JournalMessages::entry(relay, news, entry), false);
    // Sent even when there are no fresh entries, and after them when there are.
    publisher_.publish(topics_.journalLast(relay), JournalMessages::last(relay, news), true);
}
