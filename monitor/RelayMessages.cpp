/*
 * Turns a relay's configuration, reading and line figures into compact JSON. state() and event()
 * both begin with relayFields() and describe alarms through alarmFields(); state() adds the
 * measured values, contacts and line statistics from the local helpers. Texts and divisors are
 * looked up by row in the panel library's tables, so callers must pass rows that exist there. A
 * figure that is not known goes out as null, so its key is still present.
 */
#include "RelayMessages.h"

#include "MonitorStrings.h"
#include "VKP417DLL.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace RelayMessages {
namespace {

// No length is passed, so the text must end with a zero character.
QString text(const char16_t* value) { return QString::fromUtf16(value); }

} // namespace

QJsonObject relayFields(const RelayConfig& relay) {
    return {{QStringLiteral("relay"), relay.id},
            {QStringLiteral("name"), relay.name},
            {QStringLiteral("site"), relay.site},
            {QStringLiteral("address"), static_cast<int>(relay.address)}};
}

QJsonObject alarmFields(int row, const QString& valueText, const std::optional<double>& value) {
    const _tagSTRUCT_ERR_INFO& info = dll_nErrInfo[row];
    // The table holds the number as text; toInt() makes it a JSON number, and gives 0 for text
    // that is not one.
    return {{QStringLiteral("number"), text(info.wNumber).toInt()},
            {QStringLiteral("code"), text(info.wCode)},
            {QStringLiteral("name"), text(info.wName)},
            {QStringLiteral("value"), value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("value_text"), valueText},
            {QStringLiteral("unit"), text(info.wUnit)}};
}

namespace {

QJsonObject valueFields(const RelayReading& reading, int row) {
    const _tagSTRUCT_MEASURE_INFO& info = dll_nMeasureInfo[row];
    // The absence decides whether the raw number means anything; it is converted and published
    // only for Absence::None.
    const RelayReading::Absence absence = reading.absence(row);
    QJsonObject fields{{QStringLiteral("value"), absence == RelayReading::Absence::None
                                                     ? QJsonValue(measureValue(row, reading.values[std::size_t(row)]))
                                                     : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("unit"), text(info.wUnit)},
                       {QStringLiteral("code"), text(info.wCode)},
                       {QStringLiteral("name"), text(info.wName)}};
    // The key is left out, not set to null, when there is no reason to give. An open sensor has a
    // null value with a reason, while a value not yet polled is null alone.
    if (const QString reason = absenceText(absence); !reason.isEmpty())
        fields.insert(QStringLiteral("reason"), reason);
    return fields;
}

QJsonObject values(const RelayReading& reading) {
    QJsonObject values;
    // QJsonObject keeps its keys sorted as text, not in the order of insertion, so "m10" stands
    // before "m2". Readers have to go by key.
    for (int row = 0; row < RelayReading::kValueCount; ++row)
        values.insert(TopicLayout::valueKey(row), valueFields(reading, row));
    return values;
}

// By row number.
QJsonArray alarms(const RelayReading& reading) {
    // The reading is const and shared with other users of it, so a copy is sorted.
    std::vector<RelayReading::Alarm> listed = reading.alarms;
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    QJsonArray alarms;
    for (const RelayReading::Alarm& listedAlarm : listed) {
        QJsonObject alarm = alarmFields(listedAlarm.index, listedAlarm.valueText, listedAlarm.value);
        // Added here and not in alarmFields(), because an event carries the time of its change
        // instead.
        alarm.insert(QStringLiteral("since"), timeText(listedAlarm.since));
        alarms.append(alarm);
    }
    return alarms;
}

// A contact of the state word; null while the relay has not told it, or is lost.
QJsonValue contact(const RelayReading& reading, int bit) {
    // A link that is failing but not yet lost passes this test, so the contact from the last known
    // state word is still published.
    if (!reading.stateWord || reading.link == RelayReading::Link::Lost)
        return QJsonValue::Null;
    return MeasureDecoding::bit(*reading.stateWord, bit);
}

// Integers of any width become qint64, so that one QJsonValue constructor fits without ambiguity;
// other numbers pass through as they are. The test is made at compile time, so only the matching
// branch is built for each type.
template <typename Number>
QJsonValue known(const std::optional<Number>& figure) {
    if (!figure)
        return QJsonValue::Null;
    if constexpr (std::is_integral_v<Number>)
        return static_cast<qint64>(*figure);
    else
        return *figure;
}

QJsonObject line(const RelayReading::LineStatistics& statistics, const LineHealth& health) {
    // A valid time of the last answer is the sign that there has been one. Without it the round
    // trip would look like a measurement, so both go out as null.
    const bool answered = statistics.lastAnswer.isValid();
    return {{QStringLiteral("requests"), static_cast<qint64>(statistics.requests)},
            {QStringLiteral("answers"), static_cast<qint64>(statistics.answers)},
            {QStringLiteral("time_outs"), static_cast<qint64>(statistics.timeOuts)},
            {QStringLiteral("crc_errors"), static_cast<qint64>(statistics.crcErrors)},
            {QStringLiteral("exceptions"), static_cast<qint64>(statistics.exceptions)},
            {QStringLiteral("round_trip_ms"),
             answered ? QJsonValue(static_cast<qint64>(statistics.roundTrip.count())) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("last_answer"),
             answered ? QJsonValue(timeText(statistics.lastAnswer)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("round_trip_median_ms"), known(health.roundTripMedianMs)},
            {QStringLiteral("round_trip_p95_ms"), known(health.roundTripP95Ms)},
            {QStringLiteral("cycle_ms"), known(health.cycleMs)},
            {QStringLiteral("skipped"), known(health.skipped)}};
}

} // namespace

QString absenceText(RelayReading::Absence absence) {
    // There is no default case, so a compiler can warn when a new kind of absence is added and not
    // handled here.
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
    // Reached only with a value outside the enumeration.
    return {};
}

// The conversion to double comes before the division, to keep the fraction: raw 1234 with a
// divisor of 10 gives 123.4. The row's divisor must not be zero.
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

// Qt writes no offset for a plain local time. Converting to a fixed offset equal to the current
// one keeps the clock reading and makes toString() append it, as in 12:00:00.000+03:00.
QString timeText(const QDateTime& time) { return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs); }

QByteArray state(const RelayConfig& relay, const RelayReading& reading, const LineHealth& health) {
    QJsonObject state = relayFields(relay);
    state.insert(QStringLiteral("time"), timeText(reading.time));
    state.insert(QStringLiteral("link"), linkText(reading.link));
    // Taken from the alarm list and not from the mask, so it agrees with the "alarms" array below.
    state.insert(QStringLiteral("alarm"), !reading.alarms.empty());
    // qint64 has room for a full unsigned 32-bit mask: with only the top bit set it goes out as
    // 2147483648, not as a negative number.
    state.insert(QStringLiteral("alarm_mask"), static_cast<qint64>(reading.alarmMask));
    state.insert(QStringLiteral("motor_relay"), contact(reading, MeasureDecoding::StateBit::motorRelay));
    state.insert(QStringLiteral("functional_relay"), contact(reading, MeasureDecoding::StateBit::functionalRelay));
    state.insert(QStringLiteral("values"), values(reading));
    state.insert(QStringLiteral("alarms"), alarms(reading));
    state.insert(QStringLiteral("line"), line(reading.statistics, health));
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

QByteArray event(const RelayConfig& relay, const RelayReading::AlarmChange& change) {
    QJsonObject event = relayFields(relay);
    const QJsonObject alarm = alarmFields(change.index, change.valueText, change.value);
    // The alarm's fields are merged into the top level, where insert() replaces a key already
    // there. "name" therefore ends up as the alarm's name, not the relay's, and "relay" is what
    // tells the relay apart.
    for (auto it = alarm.begin(); it != alarm.end(); ++it)
        event.insert(it.key(), it.value());
    event.insert(QStringLiteral("event"), change.raised ? QStringLiteral("raised") : QStringLiteral("cleared"));
    // The moment of the change itself, not of building the payload.
    event.insert(QStringLiteral("time"), timeText(change.time));
    return QJsonDocument(event).toJson(QJsonDocument::Compact);
}

} // namespace RelayMessages
