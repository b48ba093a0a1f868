/*
 * Turns archive records into CSV lines. A row first collects its texts, each measurement passing
 * through value, which settles the empty and sensor state cases before scaled places the decimal
 * mark; line then quotes and joins them. Quoting depends on the dialect's separator, so 1,5 stays
 * bare in the spreadsheet dialect. headerRow and row must keep the same column order: four fixed
 * columns, then the measurements by index.
 */
#include "archive/ArchiveCsv.h"

#include "resources/PanelStrings.h"
#include "archive/RelayTimers.h"
#include "VKP417DLL.h"

#include <QStringList>
#include <cstdlib>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The temperature elements and the values that stand for a sensor state instead of degrees.
struct SensorMarkers {
    int index;
    std::int32_t broken;
};
// The shorted marker is common to both elements but the broken one is not: 200 means broken at
// index 28 only, and 300 at index 29 only.
constexpr SensorMarkers kSensors[] = {{28, 200}, {29, 300}};
constexpr std::int32_t kShorted = -80;

QString alarmNumbers(std::uint32_t mask) {
    QStringList numbers;
    // Alarm numbers start at 1 for bit 0, so mask 5 (bits 0 and 2) gives 1 3, and a zero mask
    // gives an empty field.
    for (int bit = 0; bit < 32; ++bit)
        if (mask >> bit & 1)
            numbers << QString::number(bit + 1);
    return numbers.join(' ');
}

} // namespace

QString ArchiveCsv::headerRow(const Dialect& dialect) {
    QStringList texts{QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("link"),
                      QStringLiteral("alarms")};
    for (const _tagSTRUCT_MEASURE_INFO& info : dll_nMeasureInfo) {
        const QString unit = QString::fromUtf16(info.wUnit);
        const QString name = QString::fromUtf16(info.wName);
        texts << (unit.isEmpty() ? name : name + QStringLiteral(", ") + unit);
    }
    return line(texts, dialect);
}

QString ArchiveCsv::row(const ArchiveDay& day, const _tagSTRUCT_DATA& record, const Dialect& dialect) {
    QStringList texts{date(day), timeOfDay(record.nHour, record.nMinute, record.nSecond),
                      QString::number(record.nLink), alarmNumbers(record.nAlarmMask)};
    for (int j = 0; j < _tagSTRUCT_DATA::kValueCount; ++j)
        texts << value(j, record.nValue[j], dialect.decimal);
    return line(texts, dialect);
}

QString ArchiveCsv::date(const ArchiveDay& day) {
    return QString::asprintf("%.4d-%.2d-%.2d", day.year, day.month, day.day);
}

QString ArchiveCsv::timeOfDay(int hour, int minute, int second) {
    return QString::asprintf("%.2d:%.2d:%.2d", hour, minute, second);
}

QString ArchiveCsv::line(const QStringList& texts, const Dialect& dialect) {
    QStringList fields;
    for (const QString& text : texts)
        fields << field(text, dialect);
    return fields.join(dialect.separator) + kLineEnd;
}

QString ArchiveCsv::field(const QString& text, const Dialect& dialect) {
    if (!text.contains(dialect.separator) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    // replace changes the string in place, so it works on a copy; inner quotes are doubled before
    // the outer ones are added.
    QString quoted = text;
    return QLatin1Char('"') + quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString ArchiveCsv::value(int index, std::int32_t raw, QChar decimal) {
    // Such a value becomes an empty field rather than being left out, so the later columns keep
    // their places.
    if (RelayTimers::isNone(index, raw))
        return {};
    for (const SensorMarkers& sensor : kSensors) {
        if (sensor.index != index)
            continue;
        if (raw == kShorted)
            return PanelText::sensorShorted;
        if (raw == sensor.broken)
            return PanelText::sensorBroken;
    }
    return scaled(raw, dll_nMeasureInfo[index].nDivisor, decimal);
}

QString ArchiveCsv::scaled(std::int32_t raw, std::int32_t divisor, QChar decimal) {
    if (divisor <= 1)
        return QString::number(raw);
    // Counting digits gives the decimals only for powers of ten: 100 has three digits, hence two
    // decimals.
    const int decimals = QString::number(divisor).size() - 1;
    // Widened before taking the magnitude, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    const long long magnitude = std::llabs(static_cast<long long>(raw));
    // The padding keeps leading zeros: raw 105 with divisor 100 leaves 5, written as 05, for 1.05.
    const QString fraction = QString::number(magnitude % divisor).rightJustified(decimals, QLatin1Char('0'));
    // The sign is written apart because the whole part may be zero: -5 with divisor 100 gives
    // -0.05.
    return (raw < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / divisor) + decimal +
           fraction;
}
