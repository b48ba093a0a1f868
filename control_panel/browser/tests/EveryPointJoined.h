#pragma once
// A graph as it is defined, for comparing pictures: every record's point joined to the pen in turn with Qt's
// own one-pixel line, the pen lifting to the bottom of the plot at each record without a link and a point
// drawn only when its x lies strictly inside the plot.

#include "archive/ArchiveRecord.h"
#include "browser/GraphGeometry.h"

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

namespace everypoint {

inline void drawJoined(QPainter& painter, const std::vector<_tagSTRUCT_DATA>& records, const GraphScale& scale,
                       const TimeWindow& window, const GraphGeometry& geometry) {
    QPoint pen;
    for (size_t i = 0; i < records.size(); ++i) {
        const int t = records[i].nHour * 3600 + records[i].nMinute * 60 + records[i].nSecond;
        const int x = geometry.x(t, window);
        if (i == 0 || records[i].nLink == 0) {
            pen = {x, geometry.bottom()};
            continue;
        }
        const QPoint point{x, geometry.y(records[i].nValue[scale.measurement], scale)};
        if (geometry.insidePlot(x))
            painter.drawLine(pen, point);
        pen = point;
    }
}

// The graph alone on a transparent layer of the control's size, as the graph view keeps each graph.
inline QImage layer(const std::vector<_tagSTRUCT_DATA>& records, const GraphScale& scale, const TimeWindow& window,
                    const GraphGeometry& geometry) {
    QImage image(geometry.client(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!scale.drawn())
        return image;
    QPainter painter(&image);
    painter.setPen(QPen(toQColor(scale.colour), 1));
    drawJoined(painter, records, scale, window, geometry);
    return image;
}

// Where two pictures of one size differ: the number of pixels and the first of them, "" when they are equal.
inline std::string difference(const QImage& drawn, const QImage& expected) {
    int count = 0;
    QPoint first;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != expected.pixel(x, y) && count++ == 0)
                first = {x, y};
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first.x()) + ", " +
           std::to_string(first.y()) + ")";
}

} // namespace everypoint
