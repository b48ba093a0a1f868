/*
 * Draws archive records as traces over a time window and handles zooming, scrolling, the cursor
 * and two markers. The picture is built in stages: takeSeries() picks the values, rebuildBase()
 * draws the axes, rebuildLayers() one transparent image per graph, composeLayers() stacks them,
 * and frame() adds markers, cursor and selection at paint time. A change enters at the stage it
 * affects, so moving the cursor only repaints, while a new time window or size redraws through
 * windowChanged(). Records are held by pointer and must exist whenever the series is taken.
 */
#include "browser/CGraphMix.h"

#include "browser/GraphTrace.h"
#include "widgets/ResourcePicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace {

// Blue is the highest of the three bytes and red the lowest, so 0x00FF0000 is pure blue and
// 0x00F0FFFF a very pale yellow.
const ColorRef kBackground = 0x00F0FFFF;
const ColorRef kAxes = 0x00000000;
const ColorRef kCursor = 0x00FF0000;
const ColorRef kMarker = 0x00800000; // dark blue

constexpr int kValueNumberGap = 3;

constexpr int kLongValueTick = 15;
constexpr int kShortTick = 5;
constexpr int kLongTimeTick = 10;

// An exact comparison: a drag with a second button held as well does not count.
bool onlyLeftHeld(const QMouseEvent* event) {
    return event->buttons() == Qt::LeftButton;
}

// Control has to be the only modifier; with Shift added the press is an ordinary one.
bool placesMarker(const QMouseEvent* event) {
    return event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier;
}

} // namespace

CGraphMix::CGraphMix(QWidget* parent) : QLabel(parent) {
    // Without tracking, moves would arrive only while a button is held, and mouseMoveEvent() could
    // not take the focus under a passing pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(loadResourceCursor(kZoomCursor));
}

// Traces are not drawn again: rebuildLayers() keeps a layer for hidden graphs too, so stacking the
// layers anew is enough.
void CGraphMix::setShown(int graph, bool shown) {
    scales_[size_t(graph)].shown = shown;
    if (!geometry_.client().isEmpty())
        rebuildBase(); // the value numbers follow the first shown graph
    composeLayers();
    emit markersChanged();
}

void CGraphMix::takeSeries() {
    // Used while no records have been set, so that the series is simply empty.
    static const std::vector<_tagSTRUCT_DATA> kNoRecords;
    std::array<int, kGraphCount> measurements{};
    for (int k = 0; k < kGraphCount; ++k)
        measurements[size_t(k)] = scales_[size_t(k)].measurement;
    series_ = GraphSeries(records_ ? *records_ : kNoRecords, measurements);
}

// Keeps the time window and the markers. The signal is sent even so, because the readout at the
// markers depends on the new series.
void CGraphMix::recompute() {
    takeSeries();
    // A graph that has no size yet draws once it gets one.
    windowChanged(true);
    emit markersChanged();
}

void CGraphMix::recomputeFitted() {
    takeSeries();
    const std::span<const int> seconds = series_.seconds();
    // With no records there is no first and last second to fit to, so the whole day is shown.
    if (seconds.empty()) {
        window_.wholeDay();
    } else {
        const auto [first, last] = std::minmax_element(seconds.begin(), seconds.end());
        window_.fit(*first, *last);
    }
    // Markers set on the former view are dropped. This sends markersChanged only if there were
    // any.
    clearMarkers();
    windowChanged(true);
}

QString CGraphMix::markerReadout() const {
    return markers_.readout(series_, scales_);
}

// Drops the crosshair position and a half-drawn selection, so a drag begun with one tool cannot
// end as an action of another. The information cursor uses the normal pointer, as frame() draws
// its crosshair.
void CGraphMix::setTool(Tool tool) {
    tool_ = tool;
    cursor_ = kCursorStart;
    selecting_ = false;
    selection_ = {};
    if (tool == informationCursor)
        unsetCursor();
    else
        setCursor(loadResourceCursor(kZoomCursor));
    update();
}

void CGraphMix::moveCursor(QPoint point) {
    cursor_ = point;
    update();
}

void CGraphMix::wholeDay() {
    window_.wholeDay();
    windowChanged(true);
}

void CGraphMix::scrollLeft() {
    // The window reports whether it moved; if not, nothing is rebuilt.
    windowChanged(window_.scrollLeft());
}

void CGraphMix::scrollRight() {
    windowChanged(window_.scrollRight());
}

void CGraphMix::zoomInAt(QPoint point) {
    // Set before zooming, and windowChanged() repaints even when the zoom changes nothing.
    cursor_ = point;
    windowChanged(window_.zoomIn(geometry_.percentAt(point.x())));
}

void CGraphMix::zoomOutAt(QPoint point) {
    cursor_ = point;
    windowChanged(window_.zoomOut(geometry_.percentAt(point.x())));
}

void CGraphMix::zoomToColumns(int first, int last) {
    // Both ends are worked out with the old window before zoomTo() replaces it; the columns mean
    // nothing in the new one.
    window_.zoomTo(geometry_.selectionStart(first, window_), geometry_.selectionEnd(last, window_));
    windowChanged(true);
}

// Before the widget has a size only a repaint is asked for; resizeEvent() comes back here once
// there is something to draw on.
void CGraphMix::windowChanged(bool changed) {
    if (changed && !geometry_.client().isEmpty()) {
        rebuildBase();
        rebuildLayers();
    } else {
        update();
    }
}

void CGraphMix::rebuildBase() {
    // The image is allocated again only when the size differs; otherwise it is filled over.
    if (base_.size() != geometry_.client())
        base_ = QImage(geometry_.client(), QImage::Format_RGB32);
    base_.fill(toQColor(kBackground));
    QPainter painter(&base_);
    QPen solid(toQColor(kAxes));
    QPen dashed(toQColor(kAxes), 1, Qt::DashLine);
    painter.setPen(solid);
    painter.setFont(font());
    const int left = geometry_.left(), bottom = geometry_.bottom();
    painter.drawLine(left, geometry_.top(), left, bottom);
    for (int row = 1; row <= GraphGeometry::kRows; ++row) {
        const int y = bottom - row * geometry_.rowHeight();
        // True for the middle and the top row, which get a long tick and a dashed line across the
        // grid. With 10 rows these would be 5 and 10.
        const bool half = row % (GraphGeometry::kRows / 2) == 0;
        painter.drawLine(left - (half ? kLongValueTick : kShortTick), y, left, y);
        if (half) {
            painter.setPen(dashed);
            painter.drawLine(left, y, geometry_.right(), y);
            painter.setPen(solid);
        }
    }
    painter.drawLine(left, bottom, geometry_.right(), bottom);
    // Includes the last index, since the grid has a tick at both ends: one more than it has
    // columns.
    for (int column = 0; column <= TimeWindow::kColumns; ++column) {
        const int x = left + column * geometry_.columnWidth();
        const bool labelled = column % TimeWindow::kLabelledEvery == 0;
        painter.drawLine(x, bottom - (labelled ? kLongTimeTick : kShortTick), x, bottom);
        if (labelled) {
            const QString label = window_.columnLabel(column);
            painter.drawText(geometry_.labelBox(x, int(label.size())), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                             label);
        }
    }
    drawValueNumbers(painter);
}

// The values of the first shown graph at the bottom, middle and top line, just right of the value axis.
void CGraphMix::drawValueNumbers(QPainter& painter) const {
    // One axis can carry the numbers of only one graph, so the first that is both shown and has
    // something to draw is taken. With none, the axis stays without numbers.
    const auto first = std::find_if(scales_.begin(), scales_.end(),
                                    [](const GraphScale& scale) { return scale.shown && scale.drawn(); });
    if (first == scales_.end())
        return;
    painter.setPen(toQColor(first->colour));
    const int height = painter.fontMetrics().height();
    for (int row = 0; row <= GraphGeometry::kRows; row += GraphGeometry::kRows / 2) {
        const int y = geometry_.bottom() - row * geometry_.rowHeight();
        // The top one below its line, the bottom one clear of the time ticks.
        const int top = row == GraphGeometry::kRows ? y + 1 : y - height - (row == 0 ? kShortTick : 0);
        // Uses the same conversion as the crosshair, so both give the same value at the same
        // height.
        painter.drawText(QRect(geometry_.left() + kValueNumberGap, top, geometry_.gridWidth(), height),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, geometry_.cursorValue(y, *first));
    }
}

void CGraphMix::rebuildLayers() {
    // The horizontal positions depend only on times and window, so they are worked out once for
    // all graphs.
    const std::vector<int> xs = GraphTrace::columns(series_, geometry_, window_);
    for (int k = 0; k < kGraphCount; ++k) {
        QImage& layer = layers_[size_t(k)];
        if (layer.size() != geometry_.client())
            layer = QImage(geometry_.client(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        GraphTrace::draw(layer, GraphTrace::build(series_, k, xs, scales_[size_t(k)], geometry_),
                         toQColor(scales_[size_t(k)].colour));
    }
    composeLayers();
}

void CGraphMix::composeLayers() {
    if (base_.isNull())
        return;
    // Works on a copy so that base_ stays free of traces and can be stacked again when a graph is
    // shown or hidden. Later graphs cover earlier ones.
    composed_ = base_.copy();
    QPainter painter(&composed_);
    for (int k = 0; k < kGraphCount; ++k)
        if (scales_[size_t(k)].shown)
            painter.drawImage(0, 0, layers_[size_t(k)]);
    update();
}

// Adds the overlays to a copy, which keeps composed_ clean and makes a moved cursor cost only a
// repaint. The result is null until the graph has been drawn once.
QImage CGraphMix::frame() const {
    QImage picture = composed_.copy();
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    painter.setFont(font());
    drawMarkers(painter);
    if (tool_ == informationCursor)
        drawCursor(painter);
    if (tool_ == zoomSelection && !selection_.isNull()) {
        painter.setPen(QPen(toQColor(kAxes), 1, Qt::DotLine));
        // drawRect() paints one pixel beyond the given width and height: a selection 10 pixels
        // wide would cover 11, so both are reduced by one.
        painter.drawRect(selection_.adjusted(0, 0, -1, -1));
    }
    return picture;
}

void CGraphMix::drawMarkers(QPainter& painter) const {
    painter.setPen(toQColor(kMarker));
    const int height = painter.fontMetrics().height();
    const auto draw = [&](std::optional<double> seconds, const QString& name) {
        // A marker outside the time window is left out but not removed; it shows again when the
        // window returns to it.
        if (!seconds || *seconds < window_.startSecond() || *seconds > window_.end())
            return;
        const int x = geometry_.x(int(*seconds), window_);
        painter.drawLine(x, geometry_.top(), x, geometry_.bottom());
        painter.drawText(QRect(x + kValueNumberGap, geometry_.top(), geometry_.gridWidth(), height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
    };
    draw(markers_.a(), QStringLiteral("A"));
    draw(markers_.b(), QStringLiteral("B"));
}

void CGraphMix::placeMarker(int x) {
    // A click beside the grid counts as one on its nearest edge, so a marker always gets a time
    // within the window.
    markers_.place(geometry_.timeAt(std::clamp(x, geometry_.left(), geometry_.left() + geometry_.gridWidth()),
                                    window_));
    update();
    emit markersChanged();
}

void CGraphMix::clearMarkers() {
    if (!markers_.any())
        return;
    markers_.clear();
    update();
    emit markersChanged();
}

void CGraphMix::drawCursor(QPainter& painter) const {
    // The crosshair spans the whole widget, not just the grid.
    const QSize size = geometry_.client();
    painter.setPen(toQColor(kCursor));
    painter.drawLine(cursor_.x(), 0, cursor_.x(), size.height());
    painter.drawLine(0, cursor_.y(), size.width(), cursor_.y());
    const QString time = TimeWindow::timeText(geometry_.timeAt(cursor_.x(), window_));
    painter.drawText(geometry_.cursorTimeBox(cursor_.x(), int(time.size())), Qt::AlignCenter | Qt::TextSingleLine,
                     time);
    drawCursorValues(painter);
}

void CGraphMix::drawCursorValues(QPainter& painter) const {
    std::vector<int> graphs;
    for (int k = 0; k < kGraphCount; ++k)
        if (scales_[size_t(k)].drawn())
            graphs.push_back(k);
    // One top per entry of graphs in the same order, so the two are read with the same index
    // below.
    const std::vector<int> tops = geometry_.cursorValueTops(cursor_.y(), int(graphs.size()));
    const int right = geometry_.client().width() - 1;
    for (size_t i = 0; i < graphs.size(); ++i) {
        const GraphScale& scale = scales_[size_t(graphs[i])];
        painter.setPen(toQColor(scale.colour));
        painter.drawText(QRect(0, tops[i], right, GraphGeometry::kCursorLineHeight),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         geometry_.cursorValue(cursor_.y(), scale));
    }
}

void CGraphMix::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, frame());
}

void CGraphMix::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // The geometry has to match the new size before anything is redrawn. This is also where the
    // first drawing happens.
    geometry_ = GraphGeometry(size());
    windowChanged(true);
}

void CGraphMix::mousePressEvent(QMouseEvent* event) {
    // Set at every press and kept until the release, so that a marker click does not also drag or
    // zoom.
    markerClick_ = placesMarker(event);
    if (markerClick_) {
        placeMarker(event->position().toPoint().x());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (tool_ == informationCursor)
        moveCursor(event->position().toPoint());
    else if (tool_ == zoomSelection)
        selecting_ = false;
}

void CGraphMix::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!rect().contains(point)) {
        dropSelection();
        return;
    }
    // Taking the focus under the pointer lets Escape reach keyPressEvent() without a click first.
    setFocus(Qt::MouseFocusReason);
    if (!onlyLeftHeld(event) || markerClick_)
        return;
    if (tool_ == informationCursor) {
        moveCursor(point);
    } else if (tool_ == zoomSelection) {
        if (!selecting_) {
            selecting_ = true;
            anchor_ = point;
        }
        // Normalised so that a drag to the left or upwards gives a proper rectangle too.
        selection_ = QRect(anchor_, point).normalized();
        update();
    }
}

void CGraphMix::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The flag is cleared whatever follows, even for a release outside the widget.
    if (std::exchange(markerClick_, false) || !rect().contains(point))
        return;
    if (event->button() == Qt::LeftButton) {
        if (tool_ == zoomPoint) {
            zoomInAt(point);
        } else if (tool_ == zoomSelection && selecting_) {
            selecting_ = false;
            // Copied and cleared before zooming, so the frame is gone when the new window is
            // painted.
            const QRect chosen = selection_;
            selection_ = {};
            zoomToColumns(chosen.left(), chosen.right());
        }
    } else if (event->button() == Qt::RightButton && tool_ != informationCursor) {
        zoomOutAt(point);
    }
}

void CGraphMix::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Purely horizontal wheel movement has no vertical part and is left out.
    if (delta == 0)
        return;
    if (event->modifiers() == Qt::ControlModifier) {
        const QPoint point = event->position().toPoint();
        // With Control the wheel zooms about the pointer; without modifiers, turning it up scrolls
        // left and down scrolls right.
        delta > 0 ? zoomInAt(point) : zoomOutAt(point);
    } else if (event->modifiers() == Qt::NoModifier) {
        delta > 0 ? scrollLeft() : scrollRight();
    }
}

void CGraphMix::keyPressEvent(QKeyEvent* event) {
    // Escape is used up only while there are markers to clear; otherwise it goes to the base class
    // like other keys and can reach the window.
    if (event->key() == Qt::Key_Escape && markers_.any())
        clearMarkers();
    else
        QLabel::keyPressEvent(event);
}

void CGraphMix::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    dropSelection();
}

// Called when the pointer leaves in the middle of a drag; does nothing, not even a repaint, when
// no selection is being drawn.
void CGraphMix::dropSelection() {
    if (selecting_) {
        selecting_ = false;
        selection_ = {};
        update();
    }
}
