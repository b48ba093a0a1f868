/*
 * Turns MotorStart and MotorStartSummary into display text, using ArchiveCsv for times and
 * decimals and ArchiveToolText for the phrases. Optional values pass through shownOr(), which
 * writes a placeholder where there is no value.
 */
#include "archive/MotorStartText.h"

#include "archive/ArchiveCsv.h"
#include "archive/ArchiveToolStrings.h"

#include <optional>

using namespace ArchiveToolText;

namespace {

// Currents are stored in tenths, so 123 stands for 12.3 A.
QString amperes(std::int32_t tenths) {
    return ArchiveCsv::scaled(tenths, 10);
}

template <typename Number> QString number(Number value) {
    return QString::number(value);
}

// A value as show writes it, or none where it does not exist.
template <typename Number, typename Show>
QString shownOr(const std::optional<Number>& value, Show show, const QString& none) {
    return value ? show(*value) : none;
}

} // namespace

QString MotorStartText::end(MotorStart::End end) {
    switch (end) {
    case MotorStart::End::stopped:
        return endStopped;
    case MotorStart::End::linkLost:
        return endLinkLost;
    case MotorStart::End::fileEnded:
        return endFileEnded;
    }
    // Reached only by a value outside the three cases; an End added later without a case would
    // give an empty cell.
    return {};
}

// The order must match ArchiveToolText::startsColumns, so a cell added or moved here needs the
// same change there.
QStringList MotorStartText::cells(const MotorStart& start, const QString& none) {
    return {ArchiveCsv::timeOfDay(start.hour, start.minute, start.second),
            number(start.duration),
            amperes(start.peak),
            shownOr(start.relayStartCurrent, amperes, none),
            shownOr(start.relayStartTime, number<std::int32_t>, none),
            number(start.heatingBefore),
            number(start.heatingAfter),
            end(start.end)};
}

QString MotorStartText::summary(const MotorStartSummary& summary) {
    // Uses noValue for what is missing, where cells() leaves the placeholder to its caller. The
    // hourly rate is held in tenths like the currents, so 25 stands for 2.5 starts an hour.
    QString text = summaryCount.arg(summary.count) + summarySpan.arg(summary.span) +
                   summaryPerHour.arg(summary.startsPerHourTenths
                                          ? ArchiveCsv::scaled(std::int32_t(*summary.startsPerHourTenths), 10)
                                          : noValue) +
                   summaryLongest.arg(shownOr(summary.longestRun, number<std::int64_t>, noValue)) +
                   summaryPeak.arg(shownOr(summary.highestPeak, amperes, noValue));
    return summary.runningAtStart ? text + summaryRunningAtStart : text;
}
