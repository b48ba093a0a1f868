#include "MqttRelaySink.h"

#include "MonitorStrings.h"
#include "RelayMessages.h"

void MqttRelaySink::announce(const RelayConfig& relay) {
    for (int row = 0; row < RelayReading::kValueCount; ++row)
        publisher_.publish(topics_.discovery(relay, row), RelayMessages::discovery(relay, topics_, row), true);
}

void MqttRelaySink::availability(const RelayConfig& relay, bool online) {
    publisher_.publish(topics_.availability(relay), (online ? MonitorText::online : MonitorText::offline).toUtf8(),
                       true);
}

void MqttRelaySink::cycleDone(const RelayConfig& relay, const RelayReading& reading,
                              const std::vector<RelayReading::AlarmChange>& changes) {
    for (const RelayReading::AlarmChange& change : changes)
        publisher_.publish(topics_.event(relay), RelayMessages::event(relay, change), false);
    publisher_.publish(topics_.state(relay), RelayMessages::state(relay, reading), true);
}
