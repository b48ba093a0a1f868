#include "browser/GraphTrace.h"

#include <QPainter>
#include <algorithm>
#include <optional>

namespace {

// The strokes written out so far and the pixel column the pen is in, not yet written out.
class Strokes {
public:
    void lift() {
        flushColumn();
        column_.reset();
    }

    // Joins a run of points of column `x` (entered at `first`, lowest and highest y `low` and `high`, left at
    // `last`) to the pen, as joining each of them in turn would; `pen` gives the pen's point when a line starts.
    template <typename Pen>
    void lineTo(const Pen& pen, int x, int first, int low, int high, int last) {
        if (!column_) {
            const QPoint start = pen();
            column_ = Column{start.x(), start.y(), start.y(), start.y()};
        }
        if (x != column_->x)
            enterColumn(x, first);
        column_->low = std::min(column_->low, low);
        column_->high = std::max(column_->high, high);
        column_->last = last;
    }

    GraphTrace::Lines take() {
        lift();
        return std::move(lines_);
    }

private:
    struct Column {
        int x, low, high, last;
    };

    // The line from where the pen leaves its column to `first` in column `x`, which the column starts from.
    void enterColumn(int x, int first) {
        lines_.slanted.emplace_back(column_->x, column_->last, x, first);
        flushColumn();
        column_ = Column{x, first, first, first};
    }

    // A column's lines between its points all lie on its stroke from the lowest to the highest; a column of
    // one point has only the lines that reach it.
    void flushColumn() {
        if (column_ && column_->low < column_->high)
            lines_.vertical.emplace_back(column_->x, column_->low, column_->x, column_->high);
    }

    std::optional<Column> column_;
    GraphTrace::Lines lines_;
};

} // namespace

std::vector<int> GraphTrace::columns(const GraphSeries& series, const GraphGeometry& geometry,
                                     const TimeWindow& window) {
    std::vector<int> xs;
    xs.reserve(series.size());
    for (const int seconds : series.seconds())
        xs.push_back(geometry.x(seconds, window));
    return xs;
}

GraphTrace::Lines GraphTrace::build(const GraphSeries& series, int graph, std::span<const int> xs,
                                    const GraphScale& scale, const GraphGeometry& geometry) {
    Strokes lines;
    const std::span<const std::int32_t> values = series.values(graph);
    if (values.empty() || !scale.drawn())
        return {};
    const std::span<const std::uint8_t> linked = series.linked();
    // The pen's point: the previous record's (its y worked out only when a line starts there), or the
    // bottom of the plot after a lift.
    size_t penRecord = 0;
    bool penAtBottom = true;
    const auto penPoint = [&] {
        return QPoint(xs[penRecord], penAtBottom ? geometry.bottom() : geometry.y(values[penRecord], scale));
    };
    for (size_t i = 0; i < values.size();) {
        const bool lift = i == 0 || linked[i] == 0;
        if (lift || !geometry.insidePlot(xs[i])) {
            lines.lift();
            penRecord = i++;
            penAtBottom = lift;
            continue;
        }
        // The run of linked records in this pixel column: its values, then their y. A larger value lies higher
        // (a smaller y), so the smallest y comes from the largest value.
        const int x = xs[i];
        std::int32_t smallest = values[i];
        std::int32_t largest = smallest;
        size_t end = i + 1;
        for (; end < values.size() && xs[end] == x && linked[end] != 0; ++end) {
            smallest = std::min(smallest, values[end]);
            largest = std::max(largest, values[end]);
        }
        lines.lineTo(penPoint, x, geometry.y(values[i], scale), geometry.y(largest, scale),
                     geometry.y(smallest, scale), geometry.y(values[end - 1], scale));
        penRecord = end - 1;
        penAtBottom = false;
        i = end;
    }
    return lines.take();
}

// A vertical stroke's pixels are written straight into the rows: a painter would fill each as a rectangle,
// one call per row for a rectangle one pixel wide. An opaque colour writes the same value a painter does.
void GraphTrace::draw(QImage& image, const Lines& lines, const QColor& colour) {
    Q_ASSERT(image.depth() == 32);
    {
        QPainter painter(&image);
        painter.setPen(QPen(colour, 1));
        painter.drawLines(lines.slanted.data(), int(lines.slanted.size()));
    }
    const QRgb pixel = qPremultiply(colour.rgba());
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QLine& line : lines.vertical) {
        if (line.x1() < 0 || line.x1() >= image.width())
            continue;
        const int last = std::min(line.y2(), image.height() - 1);
        for (int y = std::max(line.y1(), 0); y <= last; ++y)
            reinterpret_cast<QRgb*>(bits + y * stride)[line.x1()] = pixel;
    }
}
