/*
 * Collects what is exported for the time shown in the graph. The window is first cut to whole
 * seconds, and that range then selects the records, names the file and goes into the report.
 * report() gathers the parts: the starts come from the covered records alone, whereas graph
 * statistics and alarms are worked out from all records with the range passed along.
 */
#include "browser/RangeExport.h"

#include "archive/MotorStarts.h"
#include "browser/GraphSeries.h"
#include "resources/PanelStrings.h"
#include "widgets/ColorRef.h"
#include "VKP417DLL.h"

#include <QColor>
#include <QFileInfo>
#include <algorithm>

namespace {

// Second 29105 gives "080505".
QString compactTime(int second) {
    return QString::asprintf("%.2d%.2d%.2d", second / 3600, second / 60 % 60, second % 60);
}

QString measurementName(int measurement) {
    const _tagSTRUCT_MEASURE_INFO& info = dll_nMeasureInfo[measurement];
    const QString unit = QString::fromUtf16(info.wUnit);
    const QString name = QString::fromUtf16(info.wName);
    return unit.isEmpty() ? name : name + QStringLiteral(", ") + unit;
}

} // namespace

// The end is capped because a window reaching the end of the day ends one past the last second a
// range may hold.
ArchiveRange RangeExport::shownRange(const TimeWindow& window) {
    return {window.startSecond(), std::min(int(window.end()), ArchiveRange::kLastSecond)};
}

std::vector<_tagSTRUCT_DATA> RangeExport::covered(const std::vector<_tagSTRUCT_DATA>& records,
                                                  const ArchiveRange& range) {
    std::vector<_tagSTRUCT_DATA> inside;
    std::copy_if(records.begin(), records.end(), std::back_inserter(inside),
                 [&range](const _tagSTRUCT_DATA& record) { return range.covers(record); });
    return inside;
}

// The history of the records up to the range's last one, less that of the records before its first: the
// alarms' running state goes on from the start of the file.
std::vector<AlarmHistoryRow> RangeExport::alarms(const std::vector<_tagSTRUCT_DATA>& records,
                                                 const ArchiveRange& range) {
    const auto inside = [&range](const _tagSTRUCT_DATA& record) { return range.covers(record); };
    const auto first = std::find_if(records.begin(), records.end(), inside);
    // Without a covered record there is no last one either, so the search from the back below is
    // known to succeed.
    if (first == records.end())
        return {};
    // base() of the reverse iterator points one past the last covered record, which makes it the
    // end of the sequence built from.
    const auto last = std::find_if(records.rbegin(), records.rend(), inside).base();
    const std::size_t before = AlarmHistory::build({records.begin(), first}).size();
    std::vector<AlarmHistoryRow> rows = AlarmHistory::build({records.begin(), last});
    // This relies on the shorter history being the head of the longer one: with 2 rows before the
    // range and 5 up to its end, the last 3 remain.
    rows.erase(rows.begin(), rows.begin() + std::ptrdiff_t(before));
    return rows;
}

std::vector<ServiceReportGraph> RangeExport::graphs(const std::vector<_tagSTRUCT_DATA>& records,
                                                    std::span<const GraphScale> scales,
                                                    const ArchiveRange& range) {
    std::vector<int> measurements;
    // Hidden graphs and those without a measurement are passed too, so that index k means the same
    // graph in the series and in the scales.
    for (const GraphScale& scale : scales)
        measurements.push_back(scale.measurement);
    const GraphSeries series(records, measurements);
    std::vector<ServiceReportGraph> graphs;
    for (std::size_t k = 0; k < scales.size(); ++k) {
        const GraphScale& scale = scales[k];
        if (scale.measurement == GraphScale::kNone || !scale.shown)
            continue;
        // The graph's number counts from 1 over all scales, so skipped graphs leave gaps: with the
        // second hidden, the report lists 1, 3 and so on. The statistics are empty when no record
        // in the range has link.
        graphs.push_back({int(k) + 1, measurementName(scale.measurement), toQColor(scale.colour).name(),
                          GraphMarkers::between(series, int(k), scale.divisor, range.from, range.to)});
    }
    return graphs;
}

ServiceReportInput RangeExport::report(const LoadedArchive& loaded, std::span<const GraphScale> scales,
                                       const ArchiveRange& range, const QString& note) {
    // `loaded.records` must be set, as it is dereferenced unchecked. Since only covered records
    // reach MotorStarts, nothing outside the range influences the starts.
    const std::vector<_tagSTRUCT_DATA> inside = covered(*loaded.records, range);
    MotorStarts starts;
    for (const _tagSTRUCT_DATA& record : inside)
        starts.add(record);
    starts.finish();
    ServiceReportInput input;
    input.fileName = loaded.fileName;
    input.day = loaded.day;
    input.range = range;
    input.records = qint64(inside.size());
    input.graphs = graphs(*loaded.records, scales, range);
    input.starts = starts.starts();
    input.startSummary = starts.summary();
    input.alarms = alarms(*loaded.records, range);
    input.note = note;
    return input;
}

QString RangeExport::rangeText(const ArchiveDay& day, const ArchiveRange& range) {
    return PanelText::exportRangeFormat.arg(
        PanelText::format(PanelText::browserDateFormat, day.day, day.month, day.year), TimeWindow::timeText(range.from),
        TimeWindow::timeText(range.to));
}

// Only the last extension is dropped from the file name: "a.b.dat" keeps "a.b". `suffix` comes
// without its dot.
QString RangeExport::suggestedName(const QString& fileName, const ArchiveRange& range, const QString& suffix) {
    return QFileInfo(fileName).completeBaseName() + u'_' + compactTime(range.from) + u'-' +
           compactTime(range.to) + u'.' + suffix;
}
