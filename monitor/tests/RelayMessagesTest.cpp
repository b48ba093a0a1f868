/*
 * Checks the JSON that RelayMessages builds from a RelayReading: the state with its values, alarms
 * and line figures, and the event for a single alarm change. Most tests start from
 * answeredReading(), change what they are about, and read the payload back through parse(). The
 * common rule is that a value which does not exist stays in the message as null, never as a
 * made-up number. Two tests also search the raw bytes, since the number format does not show in
 * parsed values.
 */
#include "MonitorStrings.h"
#include "RelayMessages.h"
#include "live/AlarmTracker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include "QStringPrinter.h"

#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <map>
#include <set>

namespace {

// The address 3 and the name and site in Cyrillic come back in the state, so the text has to
// survive the UTF-8 encoding of the payload.
const RelayConfig kRelay{"lift1", 3, QStringLiteral("Лифт 1"), QStringLiteral("Садовая 5")};
// A fixed offset of 3 * 3600 s makes the expected "+03:00" independent of the machine's time zone,
// and the 589 ms show that fractions are not cut off.
const QDateTime kTime(QDate(2026, 3, 14), QTime(9, 26, 53, 589), QTimeZone(3 * 3600));

// A relay of firmware 30 that answered every value.
RelayReading answeredReading() {
    // Sets no measured values, so a test fills in those it needs; the rest count as delivered with
    // their initial value.
    RelayReading reading;
    reading.delivered.set();
    reading.firmware = 30;
    reading.link = RelayReading::Link::Working;
    reading.time = kTime;
    return reading;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a parse
// error the caller goes on with an empty object, so its own checks fail as well.
QJsonObject parse(const QByteArray& payload) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << payload.toStdString();
    return document.object();
}

TEST(RelayMessagesTest, StateCarriesEveryValueInItsUnit) {
    RelayReading reading = answeredReading();
    reading.values[0] = 123;   // 12.3 A
    reading.values[14] = 231;  // 231 V
    reading.values[23] = 500;  // 50.0 Hz
    reading.values[28] = -80;
    reading.values[31] = 1234; // 12.34 kVA
    reading.values[43] = 87;   // 0.87
    const QJsonObject state = parse(RelayMessages::state(kRelay, reading));
    EXPECT_EQ(state["relay"].toString(), "lift1");
    EXPECT_EQ(state["name"].toString(), QStringLiteral("Лифт 1"));
    EXPECT_EQ(state["site"].toString(), QStringLiteral("Садовая 5"));
    EXPECT_EQ(state["address"].toInt(), 3);
    EXPECT_EQ(state["time"].toString(), "2026-03-14T09:26:53.589+03:00");
    EXPECT_EQ(state["link"].toString(), "ok");
    EXPECT_EQ(state["alarms"].toArray().size(), 0);
    const QJsonObject values = state["values"].toObject();
    // The rows that were not set are present too: the message has an entry for each row, not just
    // for the six given here.
    EXPECT_EQ(values.size(), 46);
    struct Case {
        const char* key;
        double value;
        QString unit;
        QString code;
    };
    // The scale depends on the row: raw 123 becomes 12.3 in row 0, 1234 becomes 12.34 in row 31,
    // and 231 stays whole in row 14. Row 1 was never set but was delivered, so it is the number 0
    // and not null. Rows without a code or unit carry an empty string.
    const Case cases[] = {
        {"m0", 12.3, QStringLiteral("А"), "iF1"},    {"m14", 231, QStringLiteral("В"), "UF1"},
        {"m23", 50, QStringLiteral("Гц"), "FFF"},    {"m28", -80, QStringLiteral("*С"), "dt1"},
        {"m31", 12.34, QStringLiteral("кВА"), ""},   {"m43", 0.87, "", ""},
        {"m1", 0, QStringLiteral("А"), "iF2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QJsonObject value = values[c.key].toObject();
        EXPECT_DOUBLE_EQ(value["value"].toDouble(), c.value);
        EXPECT_EQ(value["unit"].toString(), c.unit);
        EXPECT_EQ(value["code"].toString(), c.code);
        EXPECT_FALSE(value.contains("reason"));
    }
    EXPECT_EQ(values["m31"].toObject()["name"].toString(), QStringLiteral("Полная мощность"));
    // Decimal points whatever the locale (the tests run under a decimal comma).
    EXPECT_TRUE(RelayMessages::state(kRelay, reading).contains("\"value\":12.34"));
}

TEST(RelayMessagesTest, AlarmsListedWithTextsAndValues) {
    RelayReading reading;
    reading.time = kTime;
    reading.link = RelayReading::Link::Lost;
    reading.values[0] = 123; // a lost relay's values are null
    // Bits 0, 3 and 14 give 1 + 8 + 16384 = 16393, the alarm_mask expected below.
    reading.alarmMask = (1u << 0) | (1u << 3) | (1u << 14);
    std::map<int, QString> alarmValues{{0, QStringLiteral("12.3 А")}, {3, QStringLiteral("250 %")},
                                       {14, QStringLiteral("Нет")}};
    std::uint64_t serial = 0;
    // Each alarm is put at the front, so the list ends up as 3, 0, 14, while the message has to
    // give the rows as 0, 3, 14.
    for (int row : {14, 0, 3}) // the list's order is not the message's
        reading.alarms.insert(reading.alarms.begin(), {row, alarmValues[row],
                                                         AlarmTracker::valueNumber(alarmValues[row]), kTime, ++serial});
    const QJsonObject state = parse(RelayMessages::state(kRelay, reading));
    EXPECT_EQ(state["link"].toString(), "lost");
    EXPECT_TRUE(state["values"].toObject()["m0"].toObject()["value"].isNull());
    EXPECT_EQ(state["alarm_mask"].toInteger(), 16393);
    const QJsonArray alarms = state["alarms"].toArray();
    // Stops here on a wrong count, because the loop below takes three entries by index.
    ASSERT_EQ(alarms.size(), 3);
    struct Case {
        int row;
        int number;
        QString code, name;
        QJsonValue value;
        QString unit;
    };
    // The number is the row plus one. The third text holds no number, so its value is null and its
    // unit empty, while value_text still carries the text as it was.
    const Case cases[] = {
        {0, 1, "Ai^", QStringLiteral("максимальный ток фазы"), 12.3, QStringLiteral("А")},
        {3, 4, "Aci", QStringLiteral("По превышению кратности"), 250, "%"},
        {14, 15, "Adu", QStringLiteral("Дистанционное управление"), QJsonValue::Null, ""},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject alarm = alarms[i].toObject();
        EXPECT_EQ(alarm["number"], QJsonValue(cases[i].number));
        EXPECT_EQ(alarm["code"].toString(), cases[i].code);
        EXPECT_EQ(alarm["name"].toString(), cases[i].name);
        EXPECT_EQ(alarm["value"], cases[i].value);
        EXPECT_EQ(alarm["unit"].toString(), cases[i].unit);
        EXPECT_EQ(alarm["value_text"].toString(), alarmValues[cases[i].row]);
        EXPECT_EQ(alarm["since"].toString(), "2026-03-14T09:26:53.589+03:00");
    }
}

TEST(RelayMessagesTest, ValueThatDoesNotExistIsNullWithItsReason) {
    using Absence = RelayReading::Absence;
    using Sensor = MeasureDecoding::Sensor;
    // Each case spoils one thing in a reading that is otherwise complete, so the absence found can
    // have only that cause. For the last two the message gives null without a reason.
    const struct Case {
        const char* what;
        std::function<void(RelayReading&)> make;
        int row;
        Absence absence;
        QString reason; // empty: no "reason"
    } cases[] = {
        {"timer not running", [](RelayReading& r) { r.values[24] = 65535; }, 24, Absence::TimerNotRunning,
         MonitorText::reasonTimerNotRunning},
        {"sensor 1 open", [](RelayReading& r) { r.sensors[0] = Sensor::Open; }, 28, Absence::SensorOpen,
         MonitorText::reasonSensorOpen},
        {"sensor 2 shorted", [](RelayReading& r) { r.sensors[1] = Sensor::Shorted; }, 29, Absence::SensorShorted,
         MonitorText::reasonSensorShorted},
        {"sensor 1 off", [](RelayReading& r) { r.sensors[0] = Sensor::Off; }, 28, Absence::SensorOff,
         MonitorText::reasonSensorOff},
        {"power below firmware 25", [](RelayReading& r) { r.firmware = 24; }, 31, Absence::NotForFirmware,
         MonitorText::reasonNotForFirmware},
        {"not read yet", [](RelayReading& r) { r.delivered.reset(3); }, 3, Absence::NotPolled, {}},
        {"link lost", [](RelayReading& r) { r.link = RelayReading::Link::Lost; }, 0, Absence::LinkLost, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RelayReading reading = answeredReading();
        // Filled before make() runs, as the other way round would overwrite the 65535 of the timer
        // case. A value other than zero also shows that null does not stem from an empty reading.
        reading.values.fill(7);
        c.make(reading);
        // Makes sure first that the reading was spoiled as intended; otherwise a failure below
        // would be blamed on the message.
        ASSERT_EQ(reading.absence(c.row), c.absence);
        const QByteArray payload = RelayMessages::state(kRelay, reading);
        const QJsonObject values = parse(payload)["values"].toObject();
        const QJsonObject value = values[TopicLayout::valueKey(c.row)].toObject();
        EXPECT_TRUE(value["value"].isNull()) << payload.toStdString();
        EXPECT_EQ(value["reason"].toString(), c.reason);
        // Without a reason the key is left out altogether, not sent as an empty string.
        EXPECT_EQ(value.contains("reason"), !c.reason.isEmpty());
        // The values that exist stay numbers.
        for (int row = 0; row < RelayReading::kValueCount; ++row) {
            // The neighbours are checked too: one open sensor or one row not yet read must not
            // turn the other values to null.
            if (reading.exists(row)) {
                EXPECT_TRUE(values[TopicLayout::valueKey(row)].toObject()["value"].isDouble()) << row;
            }
        }
    }
}

TEST(RelayMessagesTest, LostRelayPublishesNoNumber) {
    RelayReading reading = answeredReading();
    // The rows are delivered and hold a plausible number, so only the lost link can turn them to
    // null. Old readings thus do not pass for present ones.
    reading.values.fill(79);
    reading.link = RelayReading::Link::Lost;
    const QJsonObject state = parse(RelayMessages::state(kRelay, reading));
    EXPECT_EQ(state["link"].toString(), "lost");
    const QJsonObject values = state["values"].toObject();
    // Without this check an empty object would pass, since the loop would have nothing to look at.
    ASSERT_EQ(values.size(), RelayReading::kValueCount);
    for (auto value = values.begin(); value != values.end(); ++value) {
        SCOPED_TRACE(value.key().toStdString());
        EXPECT_TRUE(value.value().toObject()["value"].isNull());
    }
}

TEST(RelayMessagesTest, EventNamesTheAlarmAndItsChange) {
    // The change is always for row 2, which the message reports as number 3. The numeric value is
    // derived from the text, as in "5.7 А" giving 5.7.
    const auto change = [](bool raised, const QString& text) {
        return RelayReading::AlarmChange{2, raised, text, AlarmTracker::valueNumber(text), kTime};
    };
    const struct {
        RelayReading::AlarmChange change;
        const char* kind;
        QJsonValue value;
    } cases[] = {
        {change(true, QStringLiteral("5.7 А")), "raised", 5.7},
        {change(true, QStringLiteral("err")), "raised", QJsonValue::Null},
        {change(false, {}), "cleared", QJsonValue::Null},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QJsonObject event = parse(RelayMessages::event(kRelay, c.change));
        EXPECT_EQ(event["event"].toString(), c.kind);
        EXPECT_EQ(event["relay"].toString(), "lift1");
        EXPECT_EQ(event["number"], QJsonValue(3));
        EXPECT_EQ(event["code"].toString(), "A0i");
        EXPECT_EQ(event["name"].toString(), QStringLiteral("Замыкание на землю"));
        EXPECT_EQ(event["value"], c.value);
        EXPECT_EQ(event["time"].toString(), "2026-03-14T09:26:53.589+03:00");
    }
}

TEST(RelayMessagesTest, LineHealthIsANumberOnlyOnceKnown) {
    const RelayReading reading = answeredReading();
    const char* figures[] = {"round_trip_median_ms", "round_trip_p95_ms", "cycle_ms", "skipped"};
    // Called without line figures: the keys must be there all the same and hold null, so that
    // unknown cannot be taken for zero.
    const QJsonObject unknown = parse(RelayMessages::state(kRelay, reading))["line"].toObject();
    for (const char* figure : figures) {
        SCOPED_TRACE(figure);
        ASSERT_TRUE(unknown.contains(figure));
        EXPECT_TRUE(unknown[figure].isNull());
    }
    // In the order of the keys above: median 2.5 ms, 95th percentile 17.3 ms, cycle 412 ms and 2
    // skipped.
    const LineHealth health{2.5, 17.3, 412, 2};
    const QByteArray payload = RelayMessages::state(kRelay, reading, health);
    const QJsonObject known = parse(payload)["line"].toObject();
    EXPECT_DOUBLE_EQ(known["round_trip_median_ms"].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(known["round_trip_p95_ms"].toDouble(), 17.3);
    EXPECT_EQ(known["cycle_ms"].toInteger(), 412);
    EXPECT_EQ(known["skipped"].toInteger(), 2);
    EXPECT_TRUE(payload.contains("\"round_trip_median_ms\":2.5")) << "a decimal point whatever the locale";
}

} // namespace
