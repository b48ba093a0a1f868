#pragma once
// Publishes the relays' availability, states and alarm events, and announces their values to Home Assistant.

#include "IRelaySink.h"
#include "MqttPublisher.h"
#include "TopicLayout.h"

class MqttRelaySink : public IRelaySink {
public:
    MqttRelaySink(MqttPublisher& publisher, const TopicLayout& topics) : publisher_(publisher), topics_(topics) {}

    // Every value of the relay, retained, once at start.
    void announce(const RelayConfig& relay);
    void availability(const RelayConfig& relay, bool online) override;
    void cycleDone(const RelayConfig& relay, const RelayReading& reading,
                   const std::vector<RelayReading::AlarmChange>& changes) override;

private:
    MqttPublisher& publisher_;
    const TopicLayout& topics_;
};
