/*
 * Works out, for the graphs' selected measurements, raw limits, divisor and maximum text in one
 * pass over the records, then raises the maxima of graphs in the same group to a common one. The
 * results carry raw values, and applied() copies them into the scale that is drawn with.
 */
#include "browser/GraphScales.h"

#include "resources/PanelStrings.h"
#include "VKP417DLL.h"

#include <algorithm>

namespace {

constexpr int kGroupFirstRows[] = {0, 4, 7, 14, 17, 37, 40, 43};
// Row r belongs to the group starting at f when f <= r < f + 3: rows 4, 5 and 6 give 4, while row
// 3 lies between two groups and gives -1.
constexpr int kGroupSize = 3;
constexpr int kMaximumDigits = 6;

GraphScaleResult scaleOf(int measurement, int max, int min) {
    GraphScaleResult scale;
    scale.divisor = dll_nMeasureInfo[measurement].nDivisor;
    scale.max = max;
    scale.min = min;
    scale.maxText = QString::asprintf(PanelText::browserMaximumFormat.toUtf8().constData(), kMaximumDigits,
                                      double(float(scale.max) / float(scale.divisor)));
    return scale;
}

} // namespace

int GraphScales::group(int measurement) {
    for (int first : kGroupFirstRows)
        if (measurement >= first && measurement < first + kGroupSize)
            return first;
    return -1;
}

GraphScales::Result GraphScales::compute(const std::vector<_tagSTRUCT_DATA>& records,
                                         const Selection& selection) {
    Result result;
    if (records.empty())
        return result;
    // One pass over the records for all graphs: a day's records are far larger than the caches.
    std::array<int, ArchiveSettings::kGraphCount> max{}, min{};
    for (const _tagSTRUCT_DATA& record : records) {
        for (size_t k = 0; k < selection.size(); ++k) {
            if (selection[k] < 0)
                continue;
            // Both limits start from 0, so a measurement that is never positive keeps max 0 and
            // one that is never negative keeps min 0.
            max[k] = std::max(max[k], record.nValue[selection[k]]);
            min[k] = std::min(min[k], record.nValue[selection[k]]);
        }
    }
    // This must come before the sharing below, because scaleOf() formats the text from the
    // measurement's own maximum.
    for (size_t k = 0; k < selection.size(); ++k)
        if (selection[k] >= 0)
            result[k] = scaleOf(selection[k], max[k], min[k]);
    for (size_t k = 0; k < selection.size(); ++k) {
        const int shared = selection[k] >= 0 ? group(selection[k]) : -1;
        if (shared < 0)
            continue;
        // Updating in place is harmless, since a maximum already raised is still one from the same
        // group. Only max is shared; min stays the graph's own.
        for (size_t other = 0; other < selection.size(); ++other)
            if (selection[other] >= 0 && group(selection[other]) == shared)
                result[k].max = std::max(result[k].max, result[other].max);
    }
    return result;
}

GraphScale GraphScales::applied(GraphScale scale, int measurement, const GraphScaleResult& result) {
    scale.measurement = measurement;
    scale.max = result.max;
    scale.min = result.min;
    scale.divisor = result.divisor;
    return scale;
}
