#pragma once
// What the browser exports of the graph's shown time: the range of records it covers and, for the service
// report, the statistics of each shown graph, the motor's starts and the alarms that became active in it.

#include "archive/ArchiveFormat.h"
#include "archive/ArchiveRange.h"
#include "browser/GraphScale.h"
#include "browser/ServiceReport.h"
#include "browser/TimeWindow.h"

#include <span>
#include <vector>

// The loaded file as the browser holds it.
struct LoadedArchive {
    QString fileName;
    ArchiveDay day;
    const std::vector<_tagSTRUCT_DATA>* records = nullptr;
};

class RangeExport {
public:
    // ⌊S⌋ to ⌊E⌋ of the window, both ends included; the end of the day is its last second.
    static ArchiveRange shownRange(const TimeWindow& window);

    static std::vector<_tagSTRUCT_DATA> covered(const std::vector<_tagSTRUCT_DATA>& records,
                                                const ArchiveRange& range);
    // The alarms that became active in the range, an alarm already active where it begins not among them.
    static std::vector<AlarmHistoryRow> alarms(const std::vector<_tagSTRUCT_DATA>& records,
                                               const ArchiveRange& range);
    // Each graph with a measurement that is shown, with least, greatest and mean over the range's records
    // with link.
    static std::vector<ServiceReportGraph> graphs(const std::vector<_tagSTRUCT_DATA>& records,
                                                  std::span<const GraphScale> scales, const ArchiveRange& range);
    // The report's contents; the recording says nothing of the relay's model, firmware or address.
    static ServiceReportInput report(const LoadedArchive& loaded, std::span<const GraphScale> scales,
                                     const ArchiveRange& range, const QString& note);

    // "Диапазон: 05.03.2024, 08:00:00 – 12:00:00".
    static QString rangeText(const ArchiveDay& day, const ArchiveRange& range);
    // The file's stem and the range, e.g. "05032024_080000-120000." + suffix.
    static QString suggestedName(const QString& fileName, const ArchiveRange& range, const QString& suffix);
};
