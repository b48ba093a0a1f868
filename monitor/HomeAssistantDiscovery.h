#pragma once
// Home Assistant's MQTT discovery of one relay, every entity reading the relay's state topic:
//   sensor/NODE/mVALUE          each value the relay's firmware has (those it lacks are withdrawn)
//   binary_sensor/NODE/alarm    any alarm listed, the lost link included (class problem)
//   binary_sensor/NODE/eROW     each row of the alarm table (class problem)
//   binary_sensor/NODE/motor_relay, functional_relay   the relay's two contacts
//   sensor/NODE/link and the line statistics        diagnostics of the relay's link
//   button/NODE/reset, button/NODE/restart           the commands on offer for the relay, from firmware 26
// Names are the relay's own (Russian), units and device classes as Home Assistant names them.

#include "MonitorConfig.h"
#include "TopicLayout.h"
#include "live/RelayReading.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <vector>

class HomeAssistantDiscovery {
public:
    // The relay as its device shows it.
    struct Device {
        std::int32_t firmware = 0;
        QString model;
        QString via; // the identifier of the gateway the relay is reached through; empty on a serial line
        std::vector<RemoteCommand> commands = {}; // on offer through the broker: a button each
        QString commandTopic = {};                // where the buttons send them
    };
    // One entity's retained configuration; an empty one removes the entity from Home Assistant.
    struct Entity {
        QString topic;
        QByteArray config;
    };
    // A value's device class and unit as Home Assistant names them; either may be empty.
    struct SensorKind {
        QString deviceClass;
        QString unit;
    };

    HomeAssistantDiscovery(const TopicLayout& topics, const RelayConfig& relay) : topics_(topics), relay_(relay) {}

    // Every entity of the relay, for the firmware of `reading`.
    std::vector<Entity> entities(const RelayReading& reading, const Device& device) const;

    static SensorKind sensorKind(int measureRow);
    // Decimals that the value's divisor gives.
    static int displayPrecision(int measureRow);
    // The device identifier of a gateway line's device.
    static QString gatewayIdentifier(const TopicLayout& topics, const LineConfig& line);

private:
    const TopicLayout& topics_;
    const RelayConfig& relay_;

    Entity valueSensor(int row, const Device& device) const;
    Entity alarmSensor(const QString& object, const QString& name, const QString& isOn, bool whileLost,
                       const Device& device) const;
    Entity contactSensor(const QString& object, const QString& name, const Device& device) const;
    Entity commandButton(RemoteCommand command, const Device& device) const;
    Entity diagnosticSensor(const QString& object, const QString& name, const QString& field, const Device& device) const;
    QJsonObject common(const QString& component, const QString& object, const QString& name, const Device& device,
                       bool whileLost) const;
    QJsonObject deviceFields(const Device& device) const;
    Entity entity(const QString& component, const QString& object, const QJsonObject& config) const;
};
