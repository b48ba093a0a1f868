#include "MosquittoBroker.h"
#include "MqttPublisher.h"
#include "MqttRelaySink.h"
#include "MqttSubscriber.h"

#include "QStringPrinter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>
#include <memory>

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

// A broker of the test's own, a subscriber to everything and a connected publisher.
struct BrokerSide {
    MosquittoBroker broker;
    std::unique_ptr<MqttSubscriber> subscriber;
    MqttPublisher::Settings settings;
    std::unique_ptr<MqttPublisher> publisher;

    bool start() {
        if (!broker.start())
            return false;
        subscriber = std::make_unique<MqttSubscriber>(broker.port(), "#");
        settings.broker.host = "127.0.0.1";
        settings.broker.port = broker.port();
        settings.broker.clientId = "house";
        settings.statusTopic = "vkp417/status";
        publisher = std::make_unique<MqttPublisher>(settings);
        // Connected: what follows goes out in the order it is published.
        return subscriber->connected() && publisher->start().isEmpty() &&
               subscriber->waitFor([&](const MqttMessage& m) { return m.topic == settings.statusTopic && m.payload == "online"; });
    }
    ~BrokerSide() {
        if (publisher)
            publisher->finish(5s);
    }
};

const LineConfig kSerialLine{"east", "/dev/ttyUSB0", 19200, 2, 1, 100, 100, 1, {}};

// The value m0 of a state (tenths of an ampere in the reading).
double currentOf(const MqttMessage& m) {
    return QJsonDocument::fromJson(m.payload).object()["values"].toObject()["m0"].toObject()["value"].toDouble();
}

// A relay whose firmware is read only in its second cycle, below the firmware of the powers.
TEST(MqttRelaySinkTest, AnnouncesTheValuesOfTheRelaysFirmwareOnceItIsKnown) {
    BrokerSide side;
    ASSERT_TRUE(side.start());
    const TopicLayout topics(side.settings.broker);
    MqttRelaySink sink(*side.publisher, topics, {});
    sink.announce(kRelay, kSerialLine);
    sink.identified(kRelay, QStringLiteral("ВКП-417-01 (лифт)"));

    const auto stateNumber = [&](int cycle) {
        return [&, cycle](const MqttMessage& m) { return m.topic == topics.state(kRelay) && currentOf(m) == cycle; };
    };
    // Each cycle's state says which cycle it was by its current m0 (tenths of an ampere).
    for (const auto& [cycle, firmware] : {std::pair{1, 0}, {2, 24}, {3, 24}}) {
        RelayReading reading = readingOfFirmware(firmware);
        reading.values[0] = cycle * 10;
        sink.cycleDone(kRelay, reading, {});
    }
    ASSERT_TRUE(side.subscriber->waitFor(stateNumber(3)));
    const std::size_t entityCount =
        HomeAssistantDiscovery(topics, kRelay).entities(readingOfFirmware(24), {24, {}, {}}).size();
    std::map<QString, QByteArray> discovery; // by topic
    for (const MqttMessage& m : side.subscriber->messages()) {
        if (isDiscovery(m)) {
            EXPECT_TRUE(discovery.emplace(m.topic, m.payload).second) << "announced twice: " << m.topic.toStdString();
        }
        // Nothing before the firmware is known, all of it before the state of the cycle that knew it.
        if (stateNumber(1)(m)) {
            EXPECT_TRUE(discovery.empty());
        }
        if (stateNumber(2)(m)) {
            EXPECT_EQ(discovery.size(), entityCount);
        }
    }
    // Once: the third cycle's firmware is the same.
    ASSERT_EQ(discovery.size(), entityCount);
    for (int row = 0; row < RelayReading::kValueCount; ++row) {
        SCOPED_TRACE(row);
        const auto config = discovery.find(topics.discovery(kRelay, "sensor", TopicLayout::valueKey(row)));
        ASSERT_NE(config, discovery.end());
        if (row < RelayReading::kFirstPower) {
            const QJsonObject device = QJsonDocument::fromJson(config->second).object()["device"].toObject();
            EXPECT_EQ(device["sw_version"].toString(), "24");
            EXPECT_EQ(device["model"].toString(), QStringLiteral("ВКП-417-01 (лифт)"));
        } else {
            EXPECT_TRUE(config->second.isEmpty()) << "a firmware-24 relay has no powers";
        }
    }
}

// Cycle after cycle of the same values: one state, then one for each cycle that brings news; every alarm event.
TEST(MqttRelaySinkTest, PublishesAStateOnlyWhenItBringsNews) {
    BrokerSide side;
    ASSERT_TRUE(side.start());
    const TopicLayout topics(side.settings.broker);
    MqttRelaySink sink(*side.publisher, topics, {1, std::chrono::seconds(3600)});
    sink.announce(kRelay, kSerialLine);
    RelayReading reading = readingOfFirmware(30);
    reading.values[0] = 1000; // 100.0 A
    const auto cycles = [&](int count, const std::vector<RelayReading::AlarmChange>& changes = {}) {
        for (int cycle = 0; cycle < count; ++cycle)
            sink.cycleDone(kRelay, reading, cycle == 0 ? changes : std::vector<RelayReading::AlarmChange>{});
    };
    cycles(20);
    reading.values[0] = 1010; // within the deadband of 1 %
    cycles(20);
    reading.values[0] = 1011; // beyond it
    cycles(20);
    reading.alarms.push_back({3, QStringLiteral("250 %"), 250.0, reading.time, 1});
    reading.alarmMask = 1u << 3;
    cycles(20, {{3, true, QStringLiteral("250 %"), 250.0, reading.time}});
    reading.link = RelayReading::Link::Lost;
    cycles(20);
    reading.values[0] = 7; // the last one: the subscriber has seen everything once it arrives
    reading.link = RelayReading::Link::Working;
    cycles(1);
    ASSERT_TRUE(side.subscriber->waitFor(
        [&](const MqttMessage& m) { return m.topic == topics.state(kRelay) && currentOf(m) == 0.7; }));
    std::vector<QString> told;
    for (const MqttMessage& m : side.subscriber->messages()) {
        const QJsonObject payload = QJsonDocument::fromJson(m.payload).object();
        if (m.topic == topics.state(kRelay))
            told.push_back(QStringLiteral("state %1 %2 %3").arg(currentOf(m)).arg(payload["alarm_mask"].toInt())
                               .arg(payload["link"].toString()));
        else if (m.topic == topics.event(kRelay))
            told.push_back(QStringLiteral("event %1").arg(payload["event"].toString()));
    }
    EXPECT_EQ(told, (std::vector<QString>{"state 100 0 ok", "state 101.1 0 ok", "event raised", "state 101.1 8 ok",
                                          "state 0 8 lost", "state 0.7 8 ok"}));
}

} // namespace
