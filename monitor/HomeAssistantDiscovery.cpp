/*
 * Builds the retained discovery messages that make one relay a device with entities in Home
 * Assistant. entities() walks the relay's tables and calls one builder for each kind of entity;
 * each builder starts from common(), adds the fields of its kind and lets entity() pair the JSON
 * with its topic. The object name ties the parts together, since it goes into the topic, the
 * unique id and, for many entities, the template that reads the state. The layout and the relay
 * are held by reference and must outlive the object.
 */
#include "HomeAssistantDiscovery.h"

#include "CommandResult.h"
#include "live/DeviceCommands.h"
#include "LogCategories.h"
#include "MonitorStrings.h"
#include "resources/PanelStrings.h"
#include "VKP417DLL.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <utility>

namespace {

QString text(const char16_t* value) { return QString::fromUtf16(value); }

// The rendered JSON booleans of the state ("True", "False"; a null renders "None", which is unknown).
const QString kOn = QStringLiteral("True");
const QString kOff = QStringLiteral("False");

// The row of the alarm table that the relay's lost link lists.
constexpr int kLostLinkRow = 14;

} // namespace

// Looks the table's unit up by exact text. The left column is in Cyrillic, so its А, В and С look
// like Latin letters but do not equal them. A row without a unit matches the QString() entry and
// becomes a power factor.
HomeAssistantDiscovery::SensorKind HomeAssistantDiscovery::sensorKind(int measureRow) {
    const QString unit = text(dll_nMeasureInfo[measureRow].wUnit);
    // The relay's units by its table, in Home Assistant's spelling; the power factors have none.
    static const std::pair<QString, SensorKind> kinds[] = {
        {QStringLiteral("А"), {QStringLiteral("current"), QStringLiteral("A")}},
        {QStringLiteral("В"), {QStringLiteral("voltage"), QStringLiteral("V")}},
        {QStringLiteral("Гц"), {QStringLiteral("frequency"), QStringLiteral("Hz")}},
        {QStringLiteral("с"), {QStringLiteral("duration"), QStringLiteral("s")}},
        {QStringLiteral("*С"), {QStringLiteral("temperature"), QStringLiteral("°C")}},
        {QStringLiteral("кВА"), {QStringLiteral("apparent_power"), QStringLiteral("kVA")}},
        {QStringLiteral("кВт"), {QStringLiteral("power"), QStringLiteral("kW")}},
        {QStringLiteral("кВАр"), {QStringLiteral("reactive_power"), QStringLiteral("kvar")}},
        {QString(), {QStringLiteral("power_factor"), QString()}},
        {QStringLiteral("%"), {QString(), QStringLiteral("%")}},
        {QStringLiteral("МОм"), {QString(), QStringLiteral("MΩ")}},
    };
    for (const auto& [relayUnit, kind] : kinds)
        if (relayUnit == unit)
            return kind;
    // A unit missing from the list costs only the class and the unit: valueSensor() leaves out
    // both keys and the sensor is still announced.
    qCWarning(lcMonitor).noquote() << MonitorText::logUnclassedValue.arg(TopicLayout::valueKey(measureRow), unit);
    return {};
}

int HomeAssistantDiscovery::displayPrecision(int measureRow) {
    int digits = 0;
    // Counts the divisions by ten until 1 is left: 100 goes to 10, then 1, so 2 decimals; a
    // divisor of 1 or 0 gives none. The count is right for powers of ten only: 50 would also give
    // 2.
    for (std::int32_t divisor = dll_nMeasureInfo[measureRow].nDivisor; divisor > 1; divisor /= 10)
        ++digits;
    return digits;
}

// The identifier reaches deviceFields() as Device::via. Home Assistant matches it with the
// identifiers of the gateway's own device, so both sides need this same string.
QString HomeAssistantDiscovery::gatewayIdentifier(const TopicLayout& topics, const LineConfig& line) {
    return topics.node(QStringLiteral("line_") + line.id);
}

// The list has the same topics in the same order for any firmware and any commands on offer. What
// does not apply comes with an empty configuration instead of being left out, because only an
// empty retained message removes an entity announced earlier.
std::vector<HomeAssistantDiscovery::Entity> HomeAssistantDiscovery::entities(const RelayReading& reading,
                                                                             const Device& device) const {
    std::vector<Entity> entities;
    // Only a value that the firmware lacks is withdrawn. One that is absent for another reason
    // keeps its sensor.
    for (int row = 0; row < RelayReading::kValueCount; ++row)
        entities.push_back(reading.absence(row) == RelayReading::Absence::NotForFirmware
                               ? Entity{topics_.discovery(relay_, QStringLiteral("sensor"), TopicLayout::valueKey(row)), {}}
                               : valueSensor(row, device));
    entities.push_back(alarmSensor(QStringLiteral("alarm"), MonitorText::entityAnyAlarm,
                                   QStringLiteral("value_json.alarm"), true, device));
    // Each row tests its own bit of the mask: row 3 gives bitwise_and(8), the lost link's row 14
    // gives bitwise_and(16384). In Jinja the filter binds before the comparison, so no brackets
    // are needed. The shift allows at most 32 rows.
    for (int row = 0; row < RelayReading::kAlarmCount; ++row)
        entities.push_back(alarmSensor(QStringLiteral("e%1").arg(row), text(dll_nErrInfo[row].wName),
                                       QStringLiteral("value_json.alarm_mask | bitwise_and(%1) > 0").arg(1u << row),
                                       row == kLostLinkRow, device));
    entities.push_back(contactSensor(QStringLiteral("motor_relay"), PanelText::captionMotorRelay, device));
    entities.push_back(contactSensor(QStringLiteral("functional_relay"), PanelText::captionFunctionalRelay, device));
    // The first of each pair is both the object name and the key under "line" in the state, so it
    // must match the state's spelling. diagnosticSensor() also picks the class by this name.
    for (const auto& [field, name] : {std::pair{"requests", MonitorText::entityRequests},
                                      {"answers", MonitorText::entityAnswers},
                                      {"time_outs", MonitorText::entityTimeOuts},
                                      {"crc_errors", MonitorText::entityCrcErrors},
                                      {"exceptions", MonitorText::entityExceptions},
                                      {"round_trip_ms", MonitorText::entityRoundTrip},
                                      {"last_answer", MonitorText::entityLastAnswer},
                                      {"round_trip_median_ms", MonitorText::entityRoundTripMedian},
                                      {"round_trip_p95_ms", MonitorText::entityRoundTripP95},
                                      {"cycle_ms", MonitorText::entityLineCycle},
                                      {"skipped", MonitorText::entityLineSkipped}}) {
        const QString key = QString::fromLatin1(field);
        entities.push_back(diagnosticSensor(key, name, QStringLiteral("value_json.line.") + key, device));
    }
    // Apart from the loop because "link" stands at the top of the state, not under "line".
    entities.push_back(diagnosticSensor(QStringLiteral("link"), MonitorText::entityLink, QStringLiteral("value_json.link"),
                                        device));
    for (RemoteCommand command : {RemoteCommand::Reset, RemoteCommand::Restart})
        entities.push_back(commandButton(command, device));
    return entities;
}

HomeAssistantDiscovery::Entity HomeAssistantDiscovery::valueSensor(int row, const Device& device) const {
    const QString key = TopicLayout::valueKey(row);
    QJsonObject config = common(QStringLiteral("sensor"), key, text(dll_nMeasureInfo[row].wName), device, false);
    // A null value renders as None, which Home Assistant takes for an unknown state: no default filter here.
    // "values" by subscript: Jinja's dot would find the dictionary's values() method first.
    config.insert(QStringLiteral("value_template"), QStringLiteral("{{ value_json['values'].%1.value }}").arg(key));
    // With a state class Home Assistant keeps long-term statistics of the value.
    config.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
    config.insert(QStringLiteral("suggested_display_precision"), displayPrecision(row));
    const SensorKind kind = sensorKind(row);
    // Either key is left out rather than sent empty, as an empty string is no device class.
    // Megohms have a unit and no class, the power factor a class and no unit.
    if (!kind.deviceClass.isEmpty())
        config.insert(QStringLiteral("device_class"), kind.deviceClass);
    if (!kind.unit.isEmpty())
        config.insert(QStringLiteral("unit_of_measurement"), kind.unit);
    return entity(QStringLiteral("sensor"), key, config);
}

// On while `isOn` holds. The rows that the lost link itself shows stay available while the relay is lost;
// the others then say nothing of the relay and are unavailable.
HomeAssistantDiscovery::Entity HomeAssistantDiscovery::alarmSensor(const QString& object, const QString& name,
                                                                   const QString& isOn, bool whileLost,
                                                                   const Device& device) const {
    QJsonObject config = common(QStringLiteral("binary_sensor"), object, name, device, whileLost);
    config.insert(QStringLiteral("device_class"), QStringLiteral("problem"));
    config.insert(QStringLiteral("value_template"), QStringLiteral("{{ %1 }}").arg(isOn));
    // Home Assistant compares the rendered text with these payloads. Its defaults are ON and OFF,
    // which a rendered boolean would never equal.
    config.insert(QStringLiteral("payload_on"), kOn);
    config.insert(QStringLiteral("payload_off"), kOff);
    return entity(QStringLiteral("binary_sensor"), object, config);
}

// Closed or open as the state word says; unknown (null) while the relay has not told it.
HomeAssistantDiscovery::Entity HomeAssistantDiscovery::contactSensor(const QString& object, const QString& name,
                                                                     const Device& device) const {
    QJsonObject config = common(QStringLiteral("binary_sensor"), object, name, device, false);
    // The object name doubles as the key in the state: motor_relay reads value_json.motor_relay.
    // Renaming one without the other leaves the contact unknown.
    config.insert(QStringLiteral("value_template"), QStringLiteral("{{ value_json.%1 }}").arg(object));
    config.insert(QStringLiteral("payload_on"), kOn);
    config.insert(QStringLiteral("payload_off"), kOff);
    return entity(QStringLiteral("binary_sensor"), object, config);
}

// Pressed, it sends the command with an id of its own; withdrawn when the command is not on offer or the
// relay's firmware does not take commands.
HomeAssistantDiscovery::Entity HomeAssistantDiscovery::commandButton(RemoteCommand command, const Device& device) const {
    const QString object = CommandResult::commandName(command);
    const bool offered = std::find(device.commands.cbegin(), device.commands.cend(), command) != device.commands.cend();
    // The topic is still returned, so that a button announced while the command was on offer
    // disappears.
    if (!offered || !DeviceCommands::takenBy(device.firmware))
        return {topics_.discovery(relay_, QStringLiteral("button"), object), {}};
    const bool reset = command == RemoteCommand::Reset;
    QJsonObject config = common(QStringLiteral("button"), object,
                                reset ? PanelText::buttonAlarmReset : PanelText::buttonDeviceRestart, device, false);
    // common() gives every entity a state topic, but a button has no state to read.
    config.remove(QStringLiteral("state_topic"));
    config.insert(QStringLiteral("command_topic"), device.commandTopic);
    // This has to pass CommandRequest::parse(): the id, such as homeassistant-reset with 19
    // characters, stays within kMaxIdLength. It is the same at each press, so it tells who asked,
    // not which press it was.
    const QJsonObject press{{QStringLiteral("id"), QStringLiteral("homeassistant-") + object},
                            {QStringLiteral("command"), object}};
    // The payload is JSON inside a JSON string; entity() escapes its quotes when it writes the
    // whole configuration.
    config.insert(QStringLiteral("payload_press"), QString::fromUtf8(QJsonDocument(press).toJson(QJsonDocument::Compact)));
    // At least once: the press is sent again until it is acknowledged, so it may arrive twice.
    config.insert(QStringLiteral("qos"), 1);
    if (!reset)
        config.insert(QStringLiteral("device_class"), QStringLiteral("restart"));
    return entity(QStringLiteral("button"), object, config);
}

// Stays available while the relay is lost, which is when the link's figures matter. The class
// follows from the object name: round_trip_p95_ms ends in _ms and becomes a duration, while
// requests matches no case and becomes a counter.
HomeAssistantDiscovery::Entity HomeAssistantDiscovery::diagnosticSensor(const QString& object, const QString& name,
                                                                        const QString& field,
                                                                        const Device& device) const {
    QJsonObject config = common(QStringLiteral("sensor"), object, name, device, true);
    config.insert(QStringLiteral("entity_category"), QStringLiteral("diagnostic"));
    config.insert(QStringLiteral("value_template"), QStringLiteral("{{ %1 }}").arg(field));
    if (object == QStringLiteral("link")) {
        config.insert(QStringLiteral("device_class"), QStringLiteral("enum"));
        // Home Assistant rejects a state outside this list, so a new link state has to be added
        // here too. An enum sensor may not have a state class.
        config.insert(QStringLiteral("options"),
                      QJsonArray{QStringLiteral("ok"), QStringLiteral("failing"), QStringLiteral("lost")});
    } else if (object == QStringLiteral("last_answer")) {
        // Home Assistant expects an ISO 8601 time with its offset from UTC for this class.
        config.insert(QStringLiteral("device_class"), QStringLiteral("timestamp"));
    } else if (object.endsWith(QStringLiteral("_ms"))) {
        config.insert(QStringLiteral("device_class"), QStringLiteral("duration"));
        config.insert(QStringLiteral("unit_of_measurement"), QStringLiteral("ms"));
        config.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
    } else if (object == QStringLiteral("skipped")) {
        // Not a counter: a lower number here is an ordinary change.
        config.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
    } else {
        // Home Assistant takes a fall as a new start from zero, so a restarted count adds no
        // negative step. A new diagnostic that can go down needs a case of its own above.
        config.insert(QStringLiteral("state_class"), QStringLiteral("total_increasing"));
    }
    return entity(QStringLiteral("sensor"), object, config);
}

QJsonObject HomeAssistantDiscovery::common(const QString& component, const QString& object, const QString& name,
                                           const Device& device, bool whileLost) const {
    // Home Assistant knows the entity by this id. If it changes, a new entity appears and the old
    // one's history and settings stay behind. Only the suggested entity id is put in lower case,
    // as entity ids must be.
    const QString id = topics_.node(relay_) + '_' + object;
    // With the mode "all" each listed topic must say online. The status topic is always listed;
    // the relay's own is added unless the entity is to outlast a lost link. No payloads are named,
    // so both topics have to carry the defaults, online and offline.
    QJsonArray availability{QJsonObject{{QStringLiteral("topic"), topics_.status()}}};
    if (!whileLost)
        availability.prepend(QJsonObject{{QStringLiteral("topic"), topics_.availability(relay_)}});
    return {{QStringLiteral("name"), name},
            {QStringLiteral("unique_id"), id},
            {QStringLiteral("default_entity_id"), component + '.' + id.toLower()},
            {QStringLiteral("state_topic"), topics_.state(relay_)},
            {QStringLiteral("availability"), availability},
            {QStringLiteral("availability_mode"), QStringLiteral("all")},
            {QStringLiteral("device"), deviceFields(device)}};
}

// Repeated in full in each entity: Home Assistant groups them into one device by the equal
// identifiers.
QJsonObject HomeAssistantDiscovery::deviceFields(const Device& device) const {
    QJsonObject fields{{QStringLiteral("identifiers"), QJsonArray{topics_.node(relay_)}},
                       {QStringLiteral("name"), relay_.name},
                       {QStringLiteral("model"), device.model},
                       {QStringLiteral("sw_version"), QString::number(device.firmware)}};
    if (!relay_.site.isEmpty())
        fields.insert(QStringLiteral("suggested_area"), relay_.site);
    if (!device.via.isEmpty())
        fields.insert(QStringLiteral("via_device"), device.via);
    return fields;
}

HomeAssistantDiscovery::Entity HomeAssistantDiscovery::entity(const QString& component, const QString& object,
                                                              const QJsonObject& config) const {
    // Never empty, even for an empty object, so it cannot be mistaken for a withdrawal.
    return {topics_.discovery(relay_, component, object), QJsonDocument(config).toJson(QJsonDocument::Compact)};
}
