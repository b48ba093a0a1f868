#include "MqttRelaySink.h"

#include "MonitorStrings.h"
#include "RelayMessages.h"

void MqttRelaySink::announce(const RelayConfig& relay) { announced_.emplace(relay.id, 0); }

void MqttRelaySink::discover(const RelayConfig& relay, const RelayReading& reading) {
    std::int32_t& firmware = announced_.at(relay.id);
    if (reading.firmware == 0 || reading.firmware == firmware)
        return;
    firmware = reading.firmware;
    for (int row = 0; row < RelayReading::kValueCount; ++row) {
        // An empty retained configuration removes the value from Home Assistant.
        const bool has = reading.absence(row) != RelayReading::Absence::NotForFirmware;
        publisher_.publish(topics_.discovery(relay, row),
                           has ? RelayMessages::discovery(relay, topics_, row, firmware) : QByteArray(), true);
    }
}

void MqttRelaySink::availability(const RelayConfig& relay, bool online) {
    publisher_.publish(topics_.availability(relay), (online ? MonitorText::online : MonitorText::offline).toUtf8(),
                       true);
}

void MqttRelaySink::cycleDone(const RelayConfig& relay, const RelayReading& reading,
                              const std::vector<RelayReading::AlarmChange>& changes) {
    discover(relay, reading);
    for (const RelayReading::AlarmChange& change : changes)
        publisher_.publish(topics_.event(relay), RelayMessages::event(relay, change), false);
    publisher_.publish(topics_.state(relay), RelayMessages::state(relay, reading), true);
}
