#include "browser/GraphTrace.h"

#include <QPolygon>
#include <algorithm>
#include <optional>

namespace {

// The open polyline and the points of its last pixel column, not yet written out.
class Polylines {
public:
    void lift() {
        flushColumn();
        for (qsizetype i = 1; i < line_.size(); ++i)
            lines_.emplace_back(line_[i - 1], line_[i]);
        line_.clear();
        column_.reset();
    }

    // Joins a run of points of column `x` (entered at `first`, lowest and highest y `low` and `high`, left at
    // `last`) to the pen, as joining each of them in turn would; `pen` gives the pen's point when a line starts.
    template <typename Pen>
    void lineTo(const Pen& pen, int x, int first, int low, int high, int last) {
        if (!column_) {
            const QPoint start = pen();
            column_ = Column{start.x(), start.y(), start.y(), start.y(), start.y()};
        }
        if (x != column_->x) {
            flushColumn();
            column_ = Column{x, first, low, high, last};
            return;
        }
        column_->low = std::min(column_->low, low);
        column_->high = std::max(column_->high, high);
        column_->last = last;
    }

    std::vector<QLine> take() {
        lift();
        return std::move(lines_);
    }

private:
    struct Column {
        int x, first, low, high, last;
    };

    void add(QPoint point) {
        if (line_.isEmpty() || line_.constLast() != point)
            line_.append(point);
    }

    void flushColumn() {
        if (!column_)
            return;
        for (int y : {column_->first, column_->low, column_->high, column_->last})
            add({column_->x, y});
    }

    std::optional<Column> column_;
    QPolygon line_;
    std::vector<QLine> lines_;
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

std::vector<QLine> GraphTrace::build(const GraphSeries& series, int graph, std::span<const int> xs,
                                     const GraphScale& scale, const GraphGeometry& geometry) {
    Polylines lines;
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
