#pragma once
// The loaded records in the form the graphs are drawn from: each record's second of the day and link flag,
// and the values of each graph's measurement, every one in an array of its own. A day's records are large
// (196 bytes each); drawing from these small arrays keeps a redraw out of main memory.

#include "archive/ArchiveRecord.h"

#include <cstdint>
#include <span>
#include <vector>

class GraphSeries {
public:
    GraphSeries() = default;
    // `measurements`: each graph's row of the measurement table, or a negative number for none.
    GraphSeries(const std::vector<_tagSTRUCT_DATA>& records, std::span<const int> measurements);

    std::size_t size() const { return seconds_.size(); }
    std::span<const int> seconds() const { return seconds_; }
    std::span<const std::uint8_t> linked() const { return linked_; }
    // The values of graph `graph`'s measurement; empty for a graph without one.
    std::span<const std::int32_t> values(int graph) const {
        return std::size_t(graph) < values_.size() ? values_[std::size_t(graph)] : std::span<const std::int32_t>();
    }

private:
    std::vector<int> seconds_;
    std::vector<std::uint8_t> linked_;
    std::vector<std::vector<std::int32_t>> values_;
};
