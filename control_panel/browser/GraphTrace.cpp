#include "GraphTrace.h"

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

    void lineTo(QPoint pen, QPoint point) {
        if (!column_)
            column_ = Column{pen.x(), pen.y(), pen.y(), pen.y(), pen.y()};
        if (point.x() != column_->x) {
            flushColumn();
            column_ = Column{point.x(), point.y(), point.y(), point.y(), point.y()};
            return;
        }
        column_->low = std::min(column_->low, point.y());
        column_->high = std::max(column_->high, point.y());
        column_->last = point.y();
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

int secondsOf(const _tagSTRUCT_DATA& record) {
    return record.nHour * 3600 + record.nMinute * 60 + record.nSecond;
}

} // namespace

std::vector<int> GraphTrace::columns(const std::vector<_tagSTRUCT_DATA>& records, const GraphGeometry& geometry,
                                     const TimeWindow& window) {
    std::vector<int> xs;
    xs.reserve(records.size());
    for (const _tagSTRUCT_DATA& record : records)
        xs.push_back(geometry.x(secondsOf(record), window));
    return xs;
}

std::vector<QLine> GraphTrace::build(const std::vector<_tagSTRUCT_DATA>& records, const std::vector<int>& xs,
                                     const GraphScale& scale, const GraphGeometry& geometry) {
    Polylines lines;
    if (scale.measurement == GraphScale::kNone || !scale.drawn())
        return {};
    // The pen's point: the previous record's (its y worked out only when a line starts there), or the
    // bottom of the plot after a lift.
    size_t penRecord = 0;
    bool penAtBottom = true;
    const auto penPoint = [&] {
        return QPoint(xs[penRecord],
                      penAtBottom ? geometry.bottom() : geometry.y(records[penRecord].nValue[scale.measurement], scale));
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const bool lift = i == 0 || records[i].nLink == 0;
        if (!lift && geometry.insidePlot(xs[i]))
            lines.lineTo(penPoint(), {xs[i], geometry.y(records[i].nValue[scale.measurement], scale)});
        else
            lines.lift();
        penRecord = i;
        penAtBottom = lift;
    }
    return lines.take();
}

std::vector<QLine> GraphTrace::build(const std::vector<_tagSTRUCT_DATA>& records, const GraphScale& scale,
                                     const GraphGeometry& geometry, const TimeWindow& window) {
    return build(records, columns(records, geometry, window), scale, geometry);
}
