// Home Assistant's buttons for a relay's commands: one for each command on offer, from firmware 26; the
// others withdrawn.
#include "HomeAssistantDiscovery.h"
#include "MonitorStrings.h"
#include "resources/PanelStrings.h"

#include "QStringPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <map>

namespace {

// The id recurs in the literals below, as lifts/lift1 in topics and as house_lift1 in node ids, so
// a change here must be made there too.
const RelayConfig kRelay{"lift1", 3, QStringLiteral("Лифт 1"), {}};

// The buttons' configurations by object ("reset", "restart"); an empty one is withdrawn.
std::map<QString, QJsonObject> buttons(std::int32_t firmware, std::vector<RemoteCommand> commands) {
    // The discovery prefix keeps its default, and the filter below relies on that being
    // "homeassistant"; with another default no button would be found.
    BrokerConfig broker;
    broker.clientId = "house";
    broker.prefix = "lifts";
    const TopicLayout topics(broker);
    RelayReading reading;
    // The firmware is set to the same value in the reading and in the device, so the result does
    // not depend on which of them is consulted.
    reading.firmware = firmware;
    HomeAssistantDiscovery::Device device{firmware, QStringLiteral("ВКП-417"), {}, std::move(commands),
                                          QStringLiteral("lifts/lift1/command")};
    std::map<QString, QJsonObject> found;
    for (const HomeAssistantDiscovery::Entity& entity : HomeAssistantDiscovery(topics, kRelay).entities(reading, device))
        if (entity.topic.startsWith("homeassistant/button/")) {
            // Section 3 is the fourth part of the topic: "reset" in
            // homeassistant/button/house_lift1/reset/config. The comparison then pins the other
            // parts.
            EXPECT_EQ(entity.topic, "homeassistant/button/house_lift1/" + entity.topic.section('/', 3, 3) + "/config");
            // An empty payload parses to an empty object, which is how a withdrawn button shows up
            // in the map. Malformed JSON would look the same.
            found[entity.topic.section('/', 3, 3)] = QJsonDocument::fromJson(entity.config).object();
        }
    return found;
}

TEST(CommandButtonsTest, OneButtonForEachCommandOnOfferFromFirmware26) {
    struct Case {
        std::int32_t firmware;
        std::vector<RemoteCommand> commands;
        bool reset;
        bool restart;
    };
    // The last case offers both commands at firmware 25, one below the limit, and expects neither
    // button; the case before it has the firmware but no commands.
    const Case cases[] = {
        {26, {RemoteCommand::Reset, RemoteCommand::Restart}, true, true},
        {30, {RemoteCommand::Restart}, false, true},
        {26, {RemoteCommand::Reset}, true, false},
        {26, {}, false, false},
        {25, {RemoteCommand::Reset, RemoteCommand::Restart}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "firmware " << c.firmware << ", commands " << c.commands.size()
                                        << (c.reset ? " reset" : "") << (c.restart ? " restart" : ""));
        const std::map<QString, QJsonObject> found = buttons(c.firmware, c.commands);
        // An ASSERT, since at() below would throw if a button were missing from the map.
        ASSERT_EQ(found.size(), 2u) << "each button is announced or withdrawn";
        EXPECT_EQ(!found.at("reset").isEmpty(), c.reset);
        EXPECT_EQ(!found.at("restart").isEmpty(), c.restart);
    }
}

TEST(CommandButtonsTest, AButtonSendsItsCommandWithAnIdWhileTheRelayIsAvailable) {
    const std::map<QString, QJsonObject> found = buttons(26, {RemoteCommand::Reset, RemoteCommand::Restart});
    // The first entry names std::tuple to fix the element type; the second brace list is converted
    // to it.
    for (const auto& [object, name, deviceClass] :
         {std::tuple{QStringLiteral("reset"), PanelText::buttonAlarmReset, QString()},
          {QStringLiteral("restart"), PanelText::buttonDeviceRestart, QStringLiteral("restart")}}) {
        SCOPED_TRACE(object.toStdString());
        const QJsonObject& config = found.at(object);
        EXPECT_EQ(config["name"].toString(), name);
        EXPECT_EQ(config["command_topic"].toString(), "lifts/lift1/command");
        // The payload is JSON held in a string of the outer JSON, so it takes a second parse.
        const QJsonObject press = QJsonDocument::fromJson(config["payload_press"].toString().toUtf8()).object();
        EXPECT_EQ(press["command"].toString(), object);
        EXPECT_TRUE(press["id"].isString() && !press["id"].toString().isEmpty());
        // A missing key reads as an empty string, so the reset button passes with no device_class
        // at all.
        EXPECT_EQ(config["device_class"].toString(), deviceClass);
        EXPECT_EQ(config["unique_id"].toString(), "house_lift1_" + object);
        EXPECT_FALSE(config.contains("state_topic")) << "a button has no state";
        const QJsonArray availability = config["availability"].toArray();
        // Both entries are counted, but only the first one's topic is compared.
        ASSERT_EQ(availability.size(), 2);
        EXPECT_EQ(availability[0].toObject()["topic"].toString(), "lifts/lift1/availability");
        EXPECT_EQ(config["device"].toObject()["identifiers"].toArray(), QJsonArray{"house_lift1"});
    }
}

} // namespace
