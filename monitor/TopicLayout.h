#pragma once
// Where the monitor publishes, below the configured prefix:
//   PREFIX/status                     "online" / "offline" (retained; the last will says "offline")
//   PREFIX/RELAY/availability         "online" / "offline" (retained)
//   PREFIX/RELAY/state                JSON of a cycle when it brings news, at least every state interval (retained)
//   PREFIX/RELAY/event                JSON per alarm raised or cleared
//   PREFIX/RELAY/journal              JSON per journal entry not published before
//   PREFIX/RELAY/journal/last         JSON of the journal as last read (retained)
//   PREFIX/RELAY/command              commands to the relay, which the monitor subscribes to
//   PREFIX/RELAY/command/result       the answer to each command
//   DISCOVERY/COMPONENT/NODE/OBJECT/config   Home Assistant discovery (HomeAssistantDiscovery; retained)

#include "MonitorConfig.h"

#include <QString>

class TopicLayout {
public:
    explicit TopicLayout(const BrokerConfig& broker)
        : prefix_(broker.prefix), discovery_(broker.discoveryPrefix), clientId_(broker.clientId) {}

    QString status() const { return prefix_ + QStringLiteral("/status"); }
    QString availability(const RelayConfig& relay) const { return relayTopic(relay, "availability"); }
    QString state(const RelayConfig& relay) const { return relayTopic(relay, "state"); }
    QString event(const RelayConfig& relay) const { return relayTopic(relay, "event"); }
    QString journal(const RelayConfig& relay) const { return relayTopic(relay, "journal"); }
    QString journalLast(const RelayConfig& relay) const { return relayTopic(relay, "journal/last"); }
    QString command(const RelayConfig& relay) const { return relayTopic(relay, "command"); }
    QString commandResult(const RelayConfig& relay) const { return relayTopic(relay, "command/result"); }
    // The filter of every relay's command topic.
    QString commands() const { return prefix_ + QStringLiteral("/+/command"); }
    // The relay id of PREFIX/RELAY/command; empty for any other topic.
    QString commandRelay(const QString& topic) const;
    // The relay's node in the discovery topics and its device identifier: the client id and the relay id.
    QString node(const RelayConfig& relay) const { return node(relay.id); }
    // The same for another device of the monitor's own (a gateway line), named by `id`.
    QString node(const QString& id) const;
    QString discovery(const RelayConfig& relay, const QString& component, const QString& object) const;
    // The key of a value in the state's "values" object.
    static QString valueKey(int measureRow) { return QStringLiteral("m%1").arg(measureRow); }

private:
    QString prefix_;
    QString discovery_;
    QString clientId_;

    QString relayTopic(const RelayConfig& relay, const char* leaf) const {
        return prefix_ + '/' + relay.id + '/' + QLatin1String(leaf);
    }
};
