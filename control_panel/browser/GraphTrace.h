#pragma once
// The lines of one graph over the loaded records, as line segments in the graph view's pixels (drawn one by
// one: a polyline's pixels differ from its segments'). The pen starts
// at the first record and lifts at every record taken without a link, going down to the bottom of the plot
// at that time; a point is drawn (joined to the pen) only when its x lies strictly inside the plot, and the
// pen moves to it either way.
//
// Points that fall into the same pixel column are reduced to where the column is entered, its lowest and
// highest point and where it is left: the same pixels as joining every point, with at most four per column.

#include "archive/ArchiveRecord.h"
#include "browser/GraphGeometry.h"
#include "browser/GraphSeries.h"

#include <QLine>
#include <span>
#include <vector>

class GraphTrace {
public:
    // For the graphs of one window: the records' x, worked out once, then each graph's lines.
    static std::vector<int> columns(const GraphSeries& series, const GraphGeometry& geometry,
                                    const TimeWindow& window);
    static std::vector<QLine> build(const GraphSeries& series, int graph, std::span<const int> xs,
                                    const GraphScale& scale, const GraphGeometry& geometry);
};
