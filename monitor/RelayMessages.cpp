#include "RelayMessages.h"

#include "VKP417DLL.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace RelayMessages {
namespace {

QString text(const char16_t* value) { return QString::fromUtf16(value); }

QJsonObject relayFields(const RelayConfig& relay) {
    return {{QStringLiteral("relay"), relay.id},
            {QStringLiteral("name"), relay.name},
            {QStringLiteral("site"), relay.site},
            {QStringLiteral("address"), static_cast<int>(relay.address)}};
}

QJsonObject alarmFields(int row, const QString& value) {
    const _tagSTRUCT_ERR_INFO& info = dll_nErrInfo[row];
    return {{QStringLiteral("number"), text(info.wNumber)},
            {QStringLiteral("code"), text(info.wCode)},
            {QStringLiteral("name"), text(info.wName)},
            {QStringLiteral("value"), alarmValue(value)},
            {QStringLiteral("value_text"), value},
            {QStringLiteral("unit"), text(info.wUnit)}};
}

QJsonObject values(const RelaySnapshot& snapshot) {
    QJsonObject values;
    for (int row = 0; row < RelaySnapshot::kMeasureCount; ++row) {
        const _tagSTRUCT_MEASURE_INFO& info = dll_nMeasureInfo[row];
        values.insert(TopicLayout::valueKey(row), QJsonObject{{QStringLiteral("value"), measureValue(row, snapshot.measure[row])},
                                                              {QStringLiteral("unit"), text(info.wUnit)},
                                                              {QStringLiteral("code"), text(info.wCode)},
                                                              {QStringLiteral("name"), text(info.wName)}});
    }
    return values;
}

QJsonArray alarms(const RelaySnapshot& snapshot) {
    QJsonArray alarms;
    for (int row = 0; row < RelaySnapshot::kAlarmCount; ++row) {
        if (((snapshot.alarmMask >> row) & 1u) == 0)
            continue;
        QJsonObject alarm = alarmFields(row, snapshot.alarmValues[row]);
        alarm.insert(QStringLiteral("since"), timeText(snapshot.alarmSince[row]));
        alarms.append(alarm);
    }
    return alarms;
}

} // namespace

double measureValue(int row, std::int32_t raw) { return double(raw) / dll_nMeasureInfo[row].nDivisor; }

QJsonValue alarmValue(const QString& text) {
    bool ok = false;
    const double value = text.section(' ', 0, 0).toDouble(&ok); // the panel writes a decimal point
    return ok ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QString linkText(RelayLink link) {
    switch (link) {
    case RelayLink::Working:
        return QStringLiteral("ok");
    case RelayLink::Failing:
        return QStringLiteral("failing");
    case RelayLink::Lost:
        return QStringLiteral("lost");
    }
    return {};
}

QString timeText(const QDateTime& time) { return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs); }

QByteArray state(const RelayConfig& relay, const RelaySnapshot& snapshot) {
    QJsonObject state = relayFields(relay);
    state.insert(QStringLiteral("time"), timeText(snapshot.time));
    state.insert(QStringLiteral("link"), linkText(snapshot.link));
    state.insert(QStringLiteral("alarm_mask"), static_cast<qint64>(snapshot.alarmMask));
    state.insert(QStringLiteral("values"), values(snapshot));
    state.insert(QStringLiteral("alarms"), alarms(snapshot));
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

QByteArray event(const RelayConfig& relay, const AlarmChange& change) {
    QJsonObject event = relayFields(relay);
    const QJsonObject alarm = alarmFields(change.index, change.value);
    for (auto it = alarm.begin(); it != alarm.end(); ++it)
        event.insert(it.key(), it.value());
    event.insert(QStringLiteral("event"), change.raised ? QStringLiteral("raised") : QStringLiteral("cleared"));
    event.insert(QStringLiteral("time"), timeText(change.time));
    return QJsonDocument(event).toJson(QJsonDocument::Compact);
}

QByteArray discovery(const RelayConfig& relay, const TopicLayout& topics, int measureRow) {
    const _tagSTRUCT_MEASURE_INFO& info = dll_nMeasureInfo[measureRow];
    const QString key = TopicLayout::valueKey(measureRow);
    const QString node = topics.node(relay);
    QJsonObject device{{QStringLiteral("identifiers"), QJsonArray{node}},
                       {QStringLiteral("name"), relay.name},
                       {QStringLiteral("model"), QStringLiteral("ВКП-417")}};
    if (!relay.site.isEmpty())
        device.insert(QStringLiteral("suggested_area"), relay.site);
    QJsonObject config{
        {QStringLiteral("name"), text(info.wName)},
        {QStringLiteral("unique_id"), node + '_' + key},
        {QStringLiteral("object_id"), node + '_' + key},
        {QStringLiteral("state_topic"), topics.state(relay)},
        {QStringLiteral("value_template"), QStringLiteral("{{ value_json.values.%1.value }}").arg(key)},
        {QStringLiteral("availability"), QJsonArray{QJsonObject{{QStringLiteral("topic"), topics.availability(relay)}},
                                                    QJsonObject{{QStringLiteral("topic"), topics.status()}}}},
        {QStringLiteral("availability_mode"), QStringLiteral("all")},
        {QStringLiteral("state_class"), QStringLiteral("measurement")},
        {QStringLiteral("device"), device}};
    if (const QString unit = text(info.wUnit); !unit.isEmpty())
        config.insert(QStringLiteral("unit_of_measurement"), unit);
    return QJsonDocument(config).toJson(QJsonDocument::Compact);
}

} // namespace RelayMessages
