#pragma once
// Where the monitor publishes, below the configured prefix:
//   PREFIX/status                     "online" / "offline" (retained; the last will says "offline")
//   PREFIX/RELAY/availability         "online" / "offline" (retained)
//   PREFIX/RELAY/state                JSON after each full cycle (retained)
//   PREFIX/RELAY/event                JSON per alarm raised or cleared
//   DISCOVERY/sensor/NODE/mVALUE/config   Home Assistant discovery of every value the relay's firmware has
//                                         (retained; empty for a value it lacks)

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
    // The relay's node in the discovery topics and its device identifier: the client id and the relay id.
    QString node(const RelayConfig& relay) const;
    QString discovery(const RelayConfig& relay, int measureRow) const;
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
