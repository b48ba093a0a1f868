#include "MosquittoBroker.h"
#include "MqttPublisher.h"
#include "MqttRelaySink.h"
#include "MqttSubscriber.h"

#include "QStringPrinter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace std::chrono_literals;

const RelayConfig kRelay{"lift2", 2, QStringLiteral("Лифт 2"), QString()};

RelayReading readingOfFirmware(std::int32_t firmware) {
    RelayReading reading;
    reading.delivered.set();
    reading.firmware = firmware;
    reading.link = RelayReading::Link::Working;
    reading.time = QDateTime::currentDateTime();
    return reading;
}

bool isDiscovery(const MqttMessage& message) { return message.topic.startsWith("homeassistant/"); }

// A relay whose firmware is read only in its second cycle, below the firmware of the powers.
TEST(MqttRelaySinkTest, AnnouncesTheValuesOfTheRelaysFirmwareOnceItIsKnown) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start());
    MqttSubscriber subscriber(broker.port(), "#");
    ASSERT_TRUE(subscriber.connected());
    MqttPublisher::Settings settings;
    settings.broker.host = "127.0.0.1";
    settings.broker.port = broker.port();
    settings.broker.clientId = "house";
    settings.statusTopic = "vkp417/status";
    MqttPublisher publisher(settings);
    ASSERT_EQ(publisher.start(), QString());
    // Connected: what follows goes out in the order it is published.
    ASSERT_TRUE(subscriber.waitFor(
        [&](const MqttMessage& m) { return m.topic == settings.statusTopic && m.payload == "online"; }));
    const TopicLayout topics(settings.broker);
    MqttRelaySink sink(publisher, topics);
    sink.announce(kRelay);

    const auto stateNumber = [&](int cycle) {
        return [&, cycle](const MqttMessage& m) {
            return m.topic == topics.state(kRelay) &&
                   QJsonDocument::fromJson(m.payload).object()["values"].toObject()["m0"].toObject()["value"]
                           .toDouble() == cycle;
        };
    };
    // Each cycle's state says which cycle it was by its current m0 (tenths of an ampere).
    for (const auto& [cycle, firmware] : {std::pair{1, 0}, {2, 24}, {3, 24}}) {
        RelayReading reading = readingOfFirmware(firmware);
        reading.values[0] = cycle * 10;
        sink.cycleDone(kRelay, reading, {});
    }
    ASSERT_TRUE(subscriber.waitFor(stateNumber(3)));
    const std::vector<MqttMessage> messages = subscriber.messages();
    std::map<QString, QByteArray> discovery; // by topic
    for (const MqttMessage& m : messages) {
        if (isDiscovery(m)) {
            EXPECT_TRUE(discovery.emplace(m.topic, m.payload).second) << "announced twice: " << m.topic.toStdString();
        }
        // Nothing before the firmware is known, all of it before the state of the cycle that knew it.
        if (stateNumber(1)(m)) {
            EXPECT_TRUE(discovery.empty());
        }
        if (stateNumber(2)(m)) {
            EXPECT_EQ(discovery.size(), std::size_t(RelayReading::kValueCount));
        }
    }
    // Once: the third cycle's firmware is the same.
    ASSERT_EQ(discovery.size(), std::size_t(RelayReading::kValueCount));
    for (int row = 0; row < RelayReading::kValueCount; ++row) {
        SCOPED_TRACE(row);
        const auto config = discovery.find(topics.discovery(kRelay, row));
        ASSERT_NE(config, discovery.end());
        if (row < RelayReading::kFirstPower) {
            const QJsonObject device = QJsonDocument::fromJson(config->second).object()["device"].toObject();
            EXPECT_EQ(device["sw_version"].toString(), "24");
        } else {
            EXPECT_TRUE(config->second.isEmpty()) << "a firmware-24 relay has no powers";
        }
    }
    publisher.finish(5s);
}

} // namespace
