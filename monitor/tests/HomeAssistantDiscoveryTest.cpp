// Home Assistant's discovery of a relay: its entities' configurations, and their templates rendered with
// Jinja (as Home Assistant renders them) against the states the monitor publishes.
#include "HomeAssistantDiscovery.h"
#include "MonitorStrings.h"
#include "RelayMessages.h"

#include "QStringPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>

namespace {

// Has no commands, so the command buttons come out withdrawn in each test here. The last two texts
// are expected back as the device's name and suggested area.
const RelayConfig kRelay{"lift1", 3, QStringLiteral("Лифт 1"), QStringLiteral("Садовая 5")};

// A reading in which each value counts as delivered and the link works. The firmware decides
// whether the power rows are offered. Time and offset are fixed, so that the rendered text can be
// compared exactly.
RelayReading answeredReading(std::int32_t firmware = 30) {
    RelayReading reading;
    reading.delivered.set();
    reading.firmware = firmware;
    reading.link = RelayReading::Link::Working;
    reading.time = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), QTimeZone(3 * 3600));
    return reading;
}

// An empty payload gives an empty object, which is how the tests recognise a withdrawn entity.
QJsonObject parse(const QByteArray& payload) { return QJsonDocument::fromJson(payload).object(); }

// By topic; an empty object for a withdrawn entity.
std::map<QString, QJsonObject> entitiesOf(const TopicLayout& topics, const RelayReading& reading,
                                          const HomeAssistantDiscovery::Device& device = {30, "ВКП-417-01 (лифт)", {}}) {
    std::map<QString, QJsonObject> entities;
    // emplace() reports a topic that is already there. Two entities on one topic would replace
    // each other at the broker, so this is a failure, not an overwrite.
    for (const HomeAssistantDiscovery::Entity& entity : HomeAssistantDiscovery(topics, kRelay).entities(reading, device))
        EXPECT_TRUE(entities.emplace(entity.topic, parse(entity.config)).second) << entity.topic.toStdString();
    return entities;
}

TEST(HomeAssistantDiscoveryTest, PointsAtTheStateAndAvailability) {
    BrokerConfig broker;
    // The space tests the cleaning of names: in topics and ids "house 7" has to appear as house_7.
    // The prefix below changes the monitor's own topics, while the discovery topics keep theirs.
    broker.clientId = "house 7";
    broker.prefix = "lifts";
    const TopicLayout topics(broker);
    const std::map<QString, QJsonObject> entities =
        entitiesOf(topics, answeredReading(), {30, QStringLiteral("ВКП-417-01 (лифт)"), "house_7_line_east"});
    // Fatal, since at() on a missing topic would throw.
    ASSERT_TRUE(entities.count("homeassistant/sensor/house_7_lift1/m23/config"));
    const QJsonObject config = entities.at("homeassistant/sensor/house_7_lift1/m23/config");
    EXPECT_EQ(config["name"].toString(), QStringLiteral("Частота сети"));
    EXPECT_EQ(config["unique_id"].toString(), "house_7_lift1_m23");
    EXPECT_EQ(config["default_entity_id"].toString(), "sensor.house_7_lift1_m23");
    EXPECT_FALSE(config.contains("object_id"));
    EXPECT_EQ(config["state_topic"].toString(), "lifts/lift1/state");
    // The brackets are needed: in Jinja value_json.values would find the dictionary's own method
    // `values` before the key of that name.
    EXPECT_EQ(config["value_template"].toString(), "{{ value_json['values'].m23.value }}");
    EXPECT_EQ(config["unit_of_measurement"].toString(), "Hz");
    const QJsonArray availability = config["availability"].toArray();
    ASSERT_EQ(availability.size(), 2);
    EXPECT_EQ(availability[0].toObject()["topic"].toString(), "lifts/lift1/availability");
    EXPECT_EQ(availability[1].toObject()["topic"].toString(), "lifts/status");
    // With "all" both topics must report online. An entity is thus unavailable when either its
    // relay or the monitor itself is gone.
    EXPECT_EQ(config["availability_mode"].toString(), "all");
    for (const auto& [topic, entity] : entities) {
        SCOPED_TRACE(topic.toStdString());
        if (entity.isEmpty())
            continue; // withdrawn (the command buttons of a relay without commands): no configuration at all
        const QJsonObject device = entity["device"].toObject();
        // The same identifier in each entity is what makes Home Assistant gather them under one
        // device.
        EXPECT_EQ(device["identifiers"].toArray(), QJsonArray{"house_7_lift1"});
        EXPECT_EQ(device["name"].toString(), QStringLiteral("Лифт 1"));
        EXPECT_EQ(device["suggested_area"].toString(), QStringLiteral("Садовая 5"));
        EXPECT_EQ(device["model"].toString(), QStringLiteral("ВКП-417-01 (лифт)"));
        EXPECT_EQ(device["sw_version"].toString(), "30");
        EXPECT_EQ(device["via_device"].toString(), "house_7_line_east");
        EXPECT_FALSE(entity["name"].toString().isEmpty());
        // The second part of the topic is the component: homeassistant/sensor/... gives "sensor",
        // and the proposed entity id must begin with "sensor.".
        const QString component = topic.section('/', 1, 1);
        EXPECT_TRUE(entity["default_entity_id"].toString().startsWith(component + '.'));
    }
    // On a serial line the relay is reached directly.
    EXPECT_FALSE(entitiesOf(topics, answeredReading()).begin()->second["device"].toObject().contains("via_device"));
}

TEST(HomeAssistantDiscoveryTest, FirmwareWithoutPowersWithdrawsThem) {
    const TopicLayout topics{BrokerConfig{}};
    const std::map<QString, QJsonObject> entities = entitiesOf(topics, answeredReading(24));
    // The power rows must still be present, only empty. Home Assistant keeps an entity until it
    // gets an empty configuration, so leaving the topic out would let sensors from an earlier
    // firmware stay.
    for (int row = 0; row < RelayReading::kValueCount; ++row) {
        SCOPED_TRACE(row);
        const QString topic = topics.discovery(kRelay, "sensor", TopicLayout::valueKey(row));
        ASSERT_TRUE(entities.count(topic));
        EXPECT_EQ(entities.at(topic).isEmpty(), row >= RelayReading::kFirstPower);
    }
}

// Home Assistant's sensor device classes of the relay's quantities and the units its documentation allows
// for each (integrations/sensor, "Device class").
const std::map<QString, std::set<QString>> kHomeAssistantUnits = {
    {"current", {"A", "mA"}},
    {"voltage", {"V", "mV", "µV", "kV", "MV"}},
    {"frequency", {"Hz", "kHz", "MHz", "GHz"}},
    {"duration", {"d", "h", "min", "s", "ms", "µs"}},
    {"temperature", {"°C", "°F", "K"}},
    {"apparent_power", {"mVA", "VA", "kVA"}},
    {"power", {"mW", "W", "kW", "MW", "GW", "TW", "BTU/h"}},
    {"reactive_power", {"mvar", "var", "kvar"}},
    {"power_factor", {"%", ""}},
    {"timestamp", {""}},
    {"enum", {""}},
};
// Home Assistant's binary sensor device classes that the relay's entities use.
const std::set<QString> kBinarySensorClasses = {"problem"};

TEST(HomeAssistantDiscoveryTest, UsesHomeAssistantsClassesAndUnits) {
    const TopicLayout topics{BrokerConfig{}};
    const std::map<QString, QJsonObject> entities = entitiesOf(topics, answeredReading());
    // The rows of the poll record from `first` on, up to the next row of the table.
    const struct Kind {
        // Where the range starts; it ends before the next entry's start. {14, "voltage"} followed
        // by {23, "frequency"} covers rows 14 to 22, and the last entry runs to the final row. The
        // entries must therefore stay sorted.
        int first;
        const char* deviceClass; // "": none
        const char* unit;
        int precision;
    } kinds[] = {
        {0, "current", "A", 1},         {12, "duration", "s", 0},    {13, "current", "A", 1},
        {14, "voltage", "V", 0},        {23, "frequency", "Hz", 1},  {24, "duration", "s", 0},
        {27, "", "MΩ", 1},              {28, "temperature", "°C", 0}, {30, "", "%", 0},
        {31, "apparent_power", "kVA", 2}, {32, "power", "kW", 2},    {33, "reactive_power", "kvar", 2},
        {34, "apparent_power", "kVA", 2}, {37, "power", "kW", 2},    {40, "reactive_power", "kvar", 2},
        {43, "power_factor", "", 2},
    };
    const Kind* kind = kinds;
    for (int row = 0; row < RelayReading::kValueCount; ++row) {
        // Moves on by at most one entry per row, which suffices because the starts are ascending
        // and distinct: row 12 goes to duration, row 13 back to current, row 14 to voltage. The
        // first condition keeps the last entry from looking past the table.
        if (kind + 1 != std::end(kinds) && kind[1].first == row)
            ++kind;
        SCOPED_TRACE(row);
        const QJsonObject config = entities.at(topics.discovery(kRelay, "sensor", TopicLayout::valueKey(row)));
        EXPECT_EQ(config["device_class"].toString(), kind->deviceClass);
        EXPECT_EQ(config["unit_of_measurement"].toString(), kind->unit);
        // toString() gives an empty text for a missing key as well, so this tells the two apart: a
        // quantity without a unit must have no unit key at all.
        EXPECT_EQ(config.contains("unit_of_measurement"), *kind->unit != 0);
        // Compared as a JSON value, because a missing precision would turn into 0 through toInt()
        // and pass for the rows that expect 0.
        EXPECT_EQ(config["suggested_display_precision"], QJsonValue(kind->precision));
        EXPECT_EQ(config["state_class"].toString(), "measurement");
        // Home Assistant takes a None rendered for a null value as unknown; a default filter would make it 0.
        EXPECT_EQ(config["value_template"].toString(),
                  QStringLiteral("{{ value_json['values'].%1.value }}").arg(TopicLayout::valueKey(row)));
    }
    // Every entity's class, with a unit its documentation allows for it.
    for (const auto& [topic, config] : entities) {
        SCOPED_TRACE(topic.toStdString());
        // Empty for a withdrawn entity and for one without a class; both then pass without a check
        // of the unit.
        const QString deviceClass = config["device_class"].toString();
        if (topic.contains("/binary_sensor/")) {
            EXPECT_TRUE(deviceClass.isEmpty() || kBinarySensorClasses.count(deviceClass));
        } else if (!deviceClass.isEmpty()) {
            // A class that is not in the table fails here, so using a new one means adding it
            // there with its units.
            ASSERT_TRUE(kHomeAssistantUnits.count(deviceClass));
            EXPECT_TRUE(kHomeAssistantUnits.at(deviceClass).count(config["unit_of_measurement"].toString()));
        }
        if (config.contains("entity_category")) {
            EXPECT_EQ(config["entity_category"].toString(), "diagnostic");
        }
    }
}

// Renders each template with Jinja against each payload, with Home Assistant's value_json and its
// bitwise_and filter; one line of results per payload.
QStringList render(const QStringList& templates, const std::vector<QByteArray>& payloads) {
    // Jinja itself has no bitwise_and; it is one of Home Assistant's filters and has to be added.
    // Results are joined with "|" in the order of the templates, and Python's spelling shows
    // through: True, False and None.
    static const char* kRenderer = R"(
import json, sys, jinja2
job = json.load(sys.stdin)
env = jinja2.Environment()
env.filters["bitwise_and"] = lambda value, other: value & other
for payload in job["payloads"]:
    value_json = json.loads(payload)
    print("|".join(env.from_string(t).render(value_json=value_json).strip() for t in job["templates"]))
)";
    // Each payload travels as a string inside the job, not as nested JSON, so that the script
    // parses it just as it would parse a message from the broker.
    QJsonArray payloadTexts;
    for (const QByteArray& payload : payloads)
        payloadTexts.append(QString::fromUtf8(payload));
    QProcess python;
    python.start("python3", {"-c", kRenderer});
    python.write(QJsonDocument(QJsonObject{{"templates", QJsonArray::fromStringList(templates)},
                                           {"payloads", payloadTexts}})
                     .toJson());
    // The script reads its input to the end before it does anything. Without closing the channel
    // it would wait for more until the timeout below.
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(20000));
    // A python3 without the jinja2 module ends up here too: the import fails, the exit code is not
    // 0, and the error output is shown with the failure.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Dropping empty parts removes the piece after the last newline, which leaves one line per
    // payload. A failed run returns fewer, so callers check the size before indexing.
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(HomeAssistantDiscoveryTest, EntitiesReadTheirStateAsHomeAssistantRendersIt) {
    const TopicLayout topics{BrokerConfig{}};
    const std::map<QString, QJsonObject> entities = entitiesOf(topics, answeredReading());
    // The order here is the order of the columns in the expected lines below, so an entry added or
    // moved changes all three of them.
    const std::pair<const char*, const char*> objects[] = {
        {"binary_sensor", "alarm"}, {"binary_sensor", "e3"},   {"binary_sensor", "e14"},
        {"binary_sensor", "motor_relay"}, {"binary_sensor", "functional_relay"}, {"sensor", "link"},
        {"sensor", "requests"}, {"sensor", "round_trip_ms"}, {"sensor", "last_answer"}, {"sensor", "m0"},
        {"sensor", "m24"}};
    QStringList templates;
    for (const auto& [component, object] : objects) {
        const QJsonObject config = entities.at(topics.discovery(kRelay, component, object));
        templates.append(config["value_template"].toString());
        if (QLatin1String(component) == "binary_sensor") {
            // Home Assistant compares the rendered text with these payloads, and Jinja writes a
            // boolean as True or False with a capital, unlike JSON.
            EXPECT_EQ(config["payload_on"].toString(), "True");
            EXPECT_EQ(config["payload_off"].toString(), "False");
        }
    }
    RelayReading working = answeredReading();
    // The raw value counts tenths, so 123 is expected as 12.3 in the m0 column.
    working.values[0] = 123;
    working.stateWord = 1u << 0 | 1u << 1; // the alarm and the motor relay closed
    working.alarms.push_back({3, QStringLiteral("250 %"), 250.0, working.time, 1});
    // Bit 3 belongs to the alarm with code 3 added above; the list and the mask have to be set
    // together to describe the same state.
    working.alarmMask = 1u << 3;
    working.sensors = {MeasureDecoding::Sensor::Reading, MeasureDecoding::Sensor::Open};
    working.values[24] = 65535; // the timer does not run
    // Begins with the 40 requests and ends with the time of the last answer and its round trip of
    // 12 ms, the figures that appear in the first line.
    working.statistics = {40, 39, 1, 0, 0, working.time, std::chrono::milliseconds(12)};
    // Leaves the statistics at their defaults: the count is shown as 0, while the round trip and
    // last answer, which never happened, are shown as None.
    RelayReading quiet = answeredReading();
    quiet.stateWord = 1u << 2;
    quiet.values[24] = 30;
    // A lost relay with alarm 14 standing. The alarm and the request count must still be shown,
    // while the values and both output relays become None, even though the reading marks its
    // values as delivered.
    RelayReading lost = answeredReading();
    lost.link = RelayReading::Link::Lost;
    lost.alarms.push_back({14, QString(), std::nullopt, lost.time, 2});
    lost.alarmMask = 1u << 14;
    lost.statistics.requests = 7;
    const QStringList rendered = render(
        templates, {RelayMessages::state(kRelay, working), RelayMessages::state(kRelay, quiet),
                    RelayMessages::state(kRelay, lost)});
    ASSERT_EQ(rendered.size(), 3);
    //               alarm  e3     e14    motor  funct. link    requests  round trip  last answer  m0    m24
    EXPECT_EQ(rendered[0], "True|True|False|True|False|ok|40|12|2026-03-14T09:26:53.000+03:00|12.3|None");
    // Bit 2 of the state word closes only the functional relay. A value of 0 stays a 0, distinct
    // from the None of an unknown one, and m24 shows 30 because that is not the mark of a stopped
    // timer.
    EXPECT_EQ(rendered[1], "False|False|False|False|True|ok|0|None|None|0|30");
    EXPECT_EQ(rendered[2], "True|False|True|None|None|lost|7|None|None|None|None");
}

TEST(HomeAssistantDiscoveryTest, LostLinkRowsStayAvailableWhileTheRelayIsLost) {
    const TopicLayout topics{BrokerConfig{}};
    const std::map<QString, QJsonObject> entities = entitiesOf(topics, answeredReading());
    // The flag says whether the entity must stay available while the relay doesn't answer. Alarm
    // e14 does and e3 doesn't, matching the lost reading above, where 14 is the alarm that stands.
    for (const auto& [component, object, whileLost] :
         {std::tuple{"binary_sensor", "alarm", true}, {"binary_sensor", "e14", true}, {"binary_sensor", "e3", false},
          {"binary_sensor", "motor_relay", false}, {"sensor", "link", true}, {"sensor", "requests", true},
          {"sensor", "m0", false}}) {
        SCOPED_TRACE(object);
        const QJsonArray availability = entities.at(topics.discovery(kRelay, component, object))["availability"].toArray();
        // One topic means that only the monitor's status counts; two add the relay's own
        // availability, which would hide the entity just when it has to report the loss.
        EXPECT_EQ(availability.size(), whileLost ? 1 : 2);
        // The status stands last in both forms, so even the entities that outlive the relay become
        // unavailable with the monitor.
        EXPECT_EQ(availability.last().toObject()["topic"].toString(), topics.status());
    }
}

TEST(HomeAssistantDiscoveryTest, LineHealthDiagnosticsShowTheirFiguresOrNone) {
    const TopicLayout topics{BrokerConfig{}};
    const std::map<QString, QJsonObject> entities = entitiesOf(topics, answeredReading());
    struct Case {
        const char* object;
        const char* deviceClass;
        const char* unit;
    };
    // These four give the columns of the rendered lines below, in this order. The last is a plain
    // count, with neither class nor unit.
    const Case cases[] = {{"round_trip_median_ms", "duration", "ms"},
                          {"round_trip_p95_ms", "duration", "ms"},
                          {"cycle_ms", "duration", "ms"},
                          {"skipped", "", ""}};
    QStringList templates;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const QJsonObject config = entities.at(topics.discovery(kRelay, "sensor", c.object));
        EXPECT_EQ(config["entity_category"].toString(), "diagnostic");
        EXPECT_EQ(config["device_class"].toString(), c.deviceClass);
        EXPECT_EQ(config["unit_of_measurement"].toString(), c.unit);
        EXPECT_EQ(config["state_class"].toString(), "measurement");
        EXPECT_EQ(config["availability"].toArray().size(), 1) << "shown while the relay is lost too";
        templates.append(config["value_template"].toString());
    }
    const RelayReading reading = answeredReading();
    // The same reading is rendered with and without the line's health. Its figures belong to the
    // line, not to the reading, and are passed separately.
    const QStringList rendered =
        render(templates, {RelayMessages::state(kRelay, reading, LineHealth{1.5, 9.8, 240, 1}),
                           RelayMessages::state(kRelay, reading)});
    ASSERT_EQ(rendered.size(), 2);
    // The numbers keep their form on the way through JSON and Jinja: 1.5 with its fraction, 240
    // without a decimal point.
    EXPECT_EQ(rendered[0], "1.5|9.8|240|1");
    // Without health figures the templates must still render, to None and not to 0, which would
    // look like a measured value.
    EXPECT_EQ(rendered[1], "None|None|None|None");
}

} // namespace
