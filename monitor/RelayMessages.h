#pragma once
// The JSON payloads the monitor publishes for a relay. Names, units and divisors come from the panel link
// library's tables (dll_nMeasureInfo, dll_nErrInfo); every value is published in its unit, divisor applied.

#include "LineHealth.h"
#include "MonitorConfig.h"
#include "TopicLayout.h"
#include "live/RelayReading.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

namespace RelayMessages {

// {"relay", "name", "site", "address", "time", "link", "alarm", "alarm_mask", "motor_relay", "functional_relay",
//  "values": {"m0": {"value", "unit", "code", "name"[, "reason"]}, ...}, "alarms": [alarm, ...],
//  "line": {"requests", "answers", "time_outs", "crc_errors", "exceptions", "round_trip_ms", "last_answer",
//           "round_trip_median_ms", "round_trip_p95_ms", "cycle_ms", "skipped"}}
// A value that does not exist (RelayReading::absence) is null, its reason beside it where the relay gives
// one (absenceText); a lost relay's values are all null; so is a figure of `health` not known yet.
QByteArray state(const RelayConfig& relay, const RelayReading& reading, const LineHealth& health = {});
// An alarm: {"event": "raised"|"cleared", "relay", "time", and the alarm's "number" (a number), "code", "name",
// "value" (null without one), "unit", "value_text" (as the panel lists it)}.
QByteArray event(const RelayConfig& relay, const RelayReading::AlarmChange& change);
// The relay's "relay", "name", "site" and "address" that every payload of it starts with.
QJsonObject relayFields(const RelayConfig& relay);
// The alarm of `row` of the alarm table: "number", "code", "name", "value" (null without one), "value_text",
// "unit".
QJsonObject alarmFields(int row, const QString& valueText, const std::optional<double>& value);
// A measured value in its unit.
double measureValue(int row, std::int32_t raw);
// "нет", "обрыв", "кз", "откл", "не поддерживается"; empty where the relay gives no reason.
QString absenceText(RelayReading::Absence absence);
// "ok", "failing" (also before the first cycle) or "lost".
QString linkText(RelayReading::Link link);
// ISO 8601 with the offset from UTC, to the millisecond.
QString timeText(const QDateTime& time);

} // namespace RelayMessages
