#pragma once
// Two markers on the graph's time axis and what they read off the records: the first click places A, the
// second B, a third takes both away. At a marker each graph reads the record at or before its time, none
// where that record was taken without link; between the markers the least, greatest and mean value of the
// records with link. Values are in display units (raw value / divisor).

#include "browser/GraphScale.h"
#include "browser/GraphSeries.h"

#include <QString>
#include <optional>
#include <span>

struct MarkerStatistics {
    double min = 0;
    double max = 0;
    double mean = 0;
};

class GraphMarkers {
public:
    // Places A, then B; with both placed, takes both away.
    void place(double seconds);
    void clear();
    bool any() const { return a_.has_value(); }
    std::optional<double> a() const { return a_; }
    std::optional<double> b() const { return b_; }

    // Graph `graph`'s value in the record at or before `seconds`; none without such a record, without link
    // in it or without a measurement for the graph.
    static std::optional<double> valueAt(const GraphSeries& series, int graph, int divisor, double seconds);
    // Over the records with link from `from` to `to` (either order, both ends included); none without any.
    static std::optional<MarkerStatistics> between(const GraphSeries& series, int graph, int divisor, double from,
                                                   double to);

    // The readout: the markers' times and Δt, then a line per graph that is drawn and shown with its values at
    // A and B and, with both placed, the statistics between them. Empty without markers.
    QString readout(const GraphSeries& series, std::span<const GraphScale> scales) const;

private:
    std::optional<double> a_;
    std::optional<double> b_;
};
