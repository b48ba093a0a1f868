#pragma once
// The lines of one graph over the loaded records, in the graph view's pixels. The graph is defined as each
// record's point joined in turn to the pen with a one-pixel line (segment by segment: a polyline's pixels
// differ from its segments'). The pen starts at the first record and lifts at every record taken without a
// link, going down to the bottom of the plot at that time; a point is drawn (joined to the pen) only when its
// x lies strictly inside the plot, and the pen moves to it either way.
//
// The same pixels are drawn with far fewer and shorter strokes. Points that fall into the same pixel column
// are reduced to where the column is entered, its lowest and highest point and where it is left; the lines
// between them all lie on the column's one vertical stroke from its lowest to its highest point, every pixel
// of which a one-pixel line between them covers (both ends included). Only the lines from one column into
// another are drawn as lines. A day's view thus writes one stroke per column instead of drawing three long,
// overlapping lines in it.

#include "archive/ArchiveRecord.h"
#include "browser/GraphGeometry.h"
#include "browser/GraphSeries.h"

#include <QLine>
#include <span>
#include <vector>

class QColor;
class QImage;

class GraphTrace {
public:
    struct Lines {
        std::vector<QLine> slanted;  // lines from one column into another, drawn as Qt's one-pixel lines
        std::vector<QLine> vertical; // x1 == x2, y1 < y2: every pixel from y1 to y2

        bool empty() const { return slanted.empty() && vertical.empty(); }
    };

    // For the graphs of one window: the records' x, worked out once, then each graph's lines.
    static std::vector<int> columns(const GraphSeries& series, const GraphGeometry& geometry,
                                    const TimeWindow& window);
    static Lines build(const GraphSeries& series, int graph, std::span<const int> xs, const GraphScale& scale,
                       const GraphGeometry& geometry);
    // Draws the lines into an image of 32 bits a pixel in `colour` (opaque), as a solid one-pixel pen without
    // antialiasing draws them; what lies outside the image is left out.
    static void draw(QImage& image, const Lines& lines, const QColor& colour);
};
