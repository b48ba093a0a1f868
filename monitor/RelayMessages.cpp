#include "RelayMessages.h"

#include "LogCategories.h"
#include "MonitorStrings.h"
#include "VKP417DLL.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <utility>

namespace RelayMessages {
namespace {

QString text(const char16_t* value) { return QString::fromUtf16(value); }

QJsonObject relayFields(const RelayConfig& relay) {
    return {{QStringLiteral("relay"), relay.id},
            {QStringLiteral("name"), relay.name},
            {QStringLiteral("site"), relay.site},
            {QStringLiteral("address"), static_cast<int>(relay.address)}};
}

QJsonObject alarmFields(int row, const QString& valueText, const std::optional<double>& value) {
    const _tagSTRUCT_ERR_INFO& info = dll_nErrInfo[row];
    return {{QStringLiteral("number"), text(info.wNumber).toInt()},
            {QStringLiteral("code"), text(info.wCode)},
            {QStringLiteral("name"), text(info.wName)},
            {QStringLiteral("value"), value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("value_text"), valueText},
            {QStringLiteral("unit"), text(info.wUnit)}};
}

QJsonObject valueFields(const RelayReading& reading, int row) {
    const _tagSTRUCT_MEASURE_INFO& info = dll_nMeasureInfo[row];
    const RelayReading::Absence absence = reading.absence(row);
    QJsonObject fields{{QStringLiteral("value"), absence == RelayReading::Absence::None
                                                     ? QJsonValue(measureValue(row, reading.values[std::size_t(row)]))
                                                     : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("unit"), text(info.wUnit)},
                       {QStringLiteral("code"), text(info.wCode)},
                       {QStringLiteral("name"), text(info.wName)}};
    if (const QString reason = absenceText(absence); !reason.isEmpty())
        fields.insert(QStringLiteral("reason"), reason);
    return fields;
}

QJsonObject values(const RelayReading& reading) {
    QJsonObject values;
    for (int row = 0; row < RelayReading::kValueCount; ++row)
        values.insert(TopicLayout::valueKey(row), valueFields(reading, row));
    return values;
}

// By row number.
QJsonArray alarms(const RelayReading& reading) {
    std::vector<RelayReading::Alarm> listed = reading.alarms;
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    QJsonArray alarms;
    for (const RelayReading::Alarm& listedAlarm : listed) {
        QJsonObject alarm = alarmFields(listedAlarm.index, listedAlarm.valueText, listedAlarm.value);
        alarm.insert(QStringLiteral("since"), timeText(listedAlarm.since));
        alarms.append(alarm);
    }
    return alarms;
}

} // namespace

QString absenceText(RelayReading::Absence absence) {
    switch (absence) {
    case RelayReading::Absence::TimerNotRunning:
        return MonitorText::reasonTimerNotRunning;
    case RelayReading::Absence::SensorOpen:
        return MonitorText::reasonSensorOpen;
    case RelayReading::Absence::SensorShorted:
        return MonitorText::reasonSensorShorted;
    case RelayReading::Absence::SensorOff:
        return MonitorText::reasonSensorOff;
    case RelayReading::Absence::NotForFirmware:
        return MonitorText::reasonNotForFirmware;
    case RelayReading::Absence::None:
    case RelayReading::Absence::NotPolled: // not yet read: no reason of the relay's own
    case RelayReading::Absence::LinkLost:  // the state's "link" says it
        return {};
    }
    return {};
}

double measureValue(int row, std::int32_t raw) { return double(raw) / dll_nMeasureInfo[row].nDivisor; }

QString linkText(RelayReading::Link link) {
    switch (link) {
    case RelayReading::Link::Working:
        return QStringLiteral("ok");
    case RelayReading::Link::NotPolled:
    case RelayReading::Link::Failing:
        return QStringLiteral("failing");
    case RelayReading::Link::Lost:
        return QStringLiteral("lost");
    }
    return {};
}

QString timeText(const QDateTime& time) { return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs); }

QByteArray state(const RelayConfig& relay, const RelayReading& reading) {
    QJsonObject state = relayFields(relay);
    state.insert(QStringLiteral("time"), timeText(reading.time));
    state.insert(QStringLiteral("link"), linkText(reading.link));
    state.insert(QStringLiteral("alarm_mask"), static_cast<qint64>(reading.alarmMask));
    state.insert(QStringLiteral("values"), values(reading));
    state.insert(QStringLiteral("alarms"), alarms(reading));
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

QByteArray event(const RelayConfig& relay, const RelayReading::AlarmChange& change) {
    QJsonObject event = relayFields(relay);
    const QJsonObject alarm = alarmFields(change.index, change.valueText, change.value);
    for (auto it = alarm.begin(); it != alarm.end(); ++it)
        event.insert(it.key(), it.value());
    event.insert(QStringLiteral("event"), change.raised ? QStringLiteral("raised") : QStringLiteral("cleared"));
    event.insert(QStringLiteral("time"), timeText(change.time));
    return QJsonDocument(event).toJson(QJsonDocument::Compact);
}

SensorKind sensorKind(int measureRow) {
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
    qCWarning(lcMonitor).noquote() << "значение" << TopicLayout::valueKey(measureRow)
                                   << "объявлено без класса: единица" << unit << "не из таблицы";
    return {};
}

int displayPrecision(int measureRow) {
    int digits = 0;
    for (std::int32_t divisor = dll_nMeasureInfo[measureRow].nDivisor; divisor > 1; divisor /= 10)
        ++digits;
    return digits;
}

QByteArray discovery(const RelayConfig& relay, const TopicLayout& topics, int measureRow, std::int32_t firmware) {
    const QString key = TopicLayout::valueKey(measureRow);
    const QString node = topics.node(relay);
    QJsonObject device{{QStringLiteral("identifiers"), QJsonArray{node}},
                       {QStringLiteral("name"), relay.name},
                       {QStringLiteral("model"), QStringLiteral("ВКП-417")},
                       {QStringLiteral("sw_version"), QString::number(firmware)}};
    if (!relay.site.isEmpty())
        device.insert(QStringLiteral("suggested_area"), relay.site);
    // A null value renders as None, which Home Assistant takes for an unknown state: no default filter here.
    QJsonObject config{
        {QStringLiteral("name"), text(dll_nMeasureInfo[measureRow].wName)},
        {QStringLiteral("unique_id"), node + '_' + key},
        {QStringLiteral("default_entity_id"), QStringLiteral("sensor.") + (node + '_' + key).toLower()},
        {QStringLiteral("state_topic"), topics.state(relay)},
        {QStringLiteral("value_template"), QStringLiteral("{{ value_json.values.%1.value }}").arg(key)},
        {QStringLiteral("availability"), QJsonArray{QJsonObject{{QStringLiteral("topic"), topics.availability(relay)}},
                                                    QJsonObject{{QStringLiteral("topic"), topics.status()}}}},
        {QStringLiteral("availability_mode"), QStringLiteral("all")},
        {QStringLiteral("state_class"), QStringLiteral("measurement")},
        {QStringLiteral("suggested_display_precision"), displayPrecision(measureRow)},
        {QStringLiteral("device"), device}};
    const SensorKind kind = sensorKind(measureRow);
    if (!kind.deviceClass.isEmpty())
        config.insert(QStringLiteral("device_class"), kind.deviceClass);
    if (!kind.unit.isEmpty())
        config.insert(QStringLiteral("unit_of_measurement"), kind.unit);
    return QJsonDocument(config).toJson(QJsonDocument::Compact);
}

} // namespace RelayMessages
