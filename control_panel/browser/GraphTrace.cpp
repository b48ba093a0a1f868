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

std::vector<QLine> GraphTrace::build(const std::vector<_tagSTRUCT_DATA>& records, const GraphScale& scale,
                                        const GraphGeometry& geometry, const TimeWindow& window) {
    Polylines lines;
    if (scale.measurement == GraphScale::kNone || !scale.drawn())
        return {};
    QPoint pen;
    for (size_t i = 0; i < records.size(); ++i) {
        const _tagSTRUCT_DATA& record = records[i];
        const int x = geometry.x(secondsOf(record), window);
        if (i == 0 || record.nLink == 0) {
            lines.lift();
            pen = {x, geometry.bottom()};
            continue;
        }
        const QPoint point{x, geometry.y(record.nValue[scale.measurement], scale)};
        if (geometry.insidePlot(x))
            lines.lineTo(pen, point);
        else
            lines.lift();
        pen = point;
    }
    return lines.take();
}
