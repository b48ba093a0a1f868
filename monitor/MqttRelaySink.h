#pragma once
// Publishes the relays' availability, states and alarm events, and announces their values to Home Assistant.

#include "IRelaySink.h"
#include "MqttPublisher.h"
#include "TopicLayout.h"

#include <QString>
#include <cstdint>
#include <map>

class MqttRelaySink : public IRelaySink {
public:
    MqttRelaySink(MqttPublisher& publisher, const TopicLayout& topics) : publisher_(publisher), topics_(topics) {}

    // Every relay, before its line's thread starts. Its values are announced (retained) with its first
    // cycle that knows its firmware, and again when the firmware changes: the values that firmware has,
    // and the ones it lacks withdrawn.
    void announce(const RelayConfig& relay);
    void availability(const RelayConfig& relay, bool online) override;
    void cycleDone(const RelayConfig& relay, const RelayReading& reading,
                   const std::vector<RelayReading::AlarmChange>& changes) override;

private:
    MqttPublisher& publisher_;
    const TopicLayout& topics_;
    // By relay id, the firmware its values were announced for (0: none yet). The keys are fixed before the
    // line threads start; each entry is touched by its relay's line thread only.
    std::map<QString, std::int32_t> announced_;

    void discover(const RelayConfig& relay, const RelayReading& reading);
};
