#include "GraphSeries.h"

GraphSeries::GraphSeries(const std::vector<_tagSTRUCT_DATA>& records, std::span<const int> measurements)
    : values_(measurements.size()) {
    seconds_.reserve(records.size());
    linked_.reserve(records.size());
    for (const _tagSTRUCT_DATA& record : records) {
        seconds_.push_back(record.nHour * 3600 + record.nMinute * 60 + record.nSecond);
        linked_.push_back(record.nLink != 0 ? 1 : 0);
    }
    for (std::size_t graph = 0; graph < measurements.size(); ++graph) {
        const int measurement = measurements[graph];
        if (measurement < 0 || measurement >= _tagSTRUCT_DATA::kValueCount)
            continue;
        std::vector<std::int32_t>& values = values_[graph];
        values.reserve(records.size());
        for (const _tagSTRUCT_DATA& record : records)
            values.push_back(record.nValue[measurement]);
    }
}
