/*
 * Turns the records into parallel arrays in which index i means the same record throughout. The
 * arrays are sized first and then filled through plain pointers.
 */
#include "browser/GraphSeries.h"

#include <utility>

// One pass over the records fills every array: a day's records are far larger than the caches.
GraphSeries::GraphSeries(const std::vector<_tagSTRUCT_DATA>& records, std::span<const int> measurements)
    : values_(measurements.size()) {
    const std::size_t count = records.size();
    seconds_.resize(count);
    linked_.resize(count);
    std::vector<std::pair<int, std::int32_t*>> columns;
    for (std::size_t graph = 0; graph < measurements.size(); ++graph) {
        const int measurement = measurements[graph];
        // The graph's array stays empty but keeps its place, so graph numbers still match the
        // selection.
        if (measurement < 0 || measurement >= _tagSTRUCT_DATA::kValueCount)
            continue;
        values_[graph].resize(count);
        // The pointer stays valid because neither this array nor values_ is resized afterwards.
        columns.emplace_back(measurement, values_[graph].data());
    }
    for (std::size_t i = 0; i < count; ++i) {
        const _tagSTRUCT_DATA& record = records[i];
        // For example, 08:30:15 gives 30615.
        seconds_[i] = record.nHour * 3600 + record.nMinute * 60 + record.nSecond;
        linked_[i] = record.nLink != 0 ? 1 : 0;
        for (const auto& [measurement, values] : columns)
            values[i] = record.nValue[measurement];
    }
}
