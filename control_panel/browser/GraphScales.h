#pragma once
// The scales of the five graphs from the loaded records: each selected measurement's largest positive and
// smallest negative raw value, its maximum as the "Макс:" text, and the maximum shared by the graphs whose
// measurements belong together (the three phases of one quantity).

#include "archive/ArchiveRecord.h"
#include "archive/ArchiveSettings.h"
#include "browser/GraphScale.h"

#include <QString>
#include <array>
#include <vector>

struct GraphScaleResult {
    int max = 0;
    int min = 0;
    int divisor = 1;
    QString maxText = QStringLiteral("0"); // the measurement's own maximum, before sharing
};

class GraphScales {
public:
    using Selection = std::array<int, ArchiveSettings::kGraphCount>; // a row of dll_nMeasureInfo, or -1
    using Result = std::array<GraphScaleResult, ArchiveSettings::kGraphCount>;

    static Result compute(const std::vector<_tagSTRUCT_DATA>& records, const Selection& selection);
    // `scale` drawing `measurement` with the limits and divisor worked out for it; colour and shown kept.
    static GraphScale applied(GraphScale scale, int measurement, const GraphScaleResult& result);
    // The group of rows that share one maximum; -1 for a row in none.
    static int group(int measurement);
};
