#pragma once
// The archive browser's graph (control 1149): up to five measurements of the loaded records against the
// time of day, with a time window that zooms and scrolls, an information cursor that reads off time and
// values, and a zoom to a rubber-band selection. A left click with Ctrl (any tool) places marker A, then
// B, a third takes both away, as Escape does; the markers' readout is markerReadout().
//
// Drawing goes through layers of the control's size: the base (background, axes, time labels) and one per
// graph. They are rebuilt only when the records, a scale or colour, the time window or the size change;
// the shown layers are laid over the base once per such change, and a move of the cursor or the selection
// only draws the cursor over that picture again.

#include "archive/ArchiveRecord.h"
#include "archive/ArchiveSettings.h"
#include "browser/GraphGeometry.h"
#include "browser/GraphMarkers.h"
#include "browser/GraphSeries.h"

#include <QImage>
#include <QLabel>
#include <array>
#include <vector>

class CGraphMix : public QLabel {
    Q_OBJECT
public:
    enum Tool { informationCursor = 1, zoomPoint = 2, zoomSelection = 4 };
    static constexpr int kGraphCount = ArchiveSettings::kGraphCount;
    static constexpr QPoint kCursorStart{100, 100};
    static constexpr int kZoomCursor = 170;

    explicit CGraphMix(QWidget* parent = nullptr);

    // The records to draw; owned by the caller, kept until the next call. Call recompute() after.
    void setRecords(const std::vector<_tagSTRUCT_DATA>* records) { records_ = records; }
    // Graph 0 to 4. A new scale takes effect with the next recompute(); the shown flag at once.
    void setScale(int graph, const GraphScale& scale) { scales_[size_t(graph)] = scale; }
    const GraphScale& scale(int graph) const { return scales_[size_t(graph)]; }
    void setShown(int graph, bool shown);

    // Takes the records and scales as they are now, rebuilds the graph layers and redraws.
    void recompute();
    // As recompute(), with the time window fitted to the records' span (the whole day without records).
    void recomputeFitted();

    void setTool(Tool tool);
    Tool tool() const { return tool_; }
    QPoint cursorPoint() const { return cursor_; }
    void moveCursor(QPoint point);
    QRect selection() const { return selection_; }

    const TimeWindow& window() const { return window_; }
    const GraphGeometry& geometry() const { return geometry_; }
    void wholeDay();
    void scrollLeft();
    void scrollRight();
    void zoomInAt(QPoint point);
    void zoomOutAt(QPoint point);
    // Zooms to the time between two pixel columns.
    void zoomToColumns(int first, int last);

    const GraphMarkers& markers() const { return markers_; }
    // The markers' times, Δt and the shown graphs' values at and between them; empty without markers.
    QString markerReadout() const;

    // The picture as painted: the layers and, by tool, the cursor or the selection.
    QImage frame() const;
    const QImage& baseLayer() const { return base_; }
    const QImage& layer(int graph) const { return layers_[size_t(graph)]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

signals:
    void markersChanged();

private:
    void takeSeries();
    void windowChanged(bool changed);
    void drawValueNumbers(QPainter& painter) const;
    void drawMarkers(QPainter& painter) const;
    void placeMarker(int x);
    void clearMarkers();
    void rebuildBase();
    void rebuildLayers();
    void composeLayers();
    void drawCursor(QPainter& painter) const;
    void drawCursorValues(QPainter& painter) const;
    // The mouse left the graph: a running selection is dropped.
    void dropSelection();

    GraphGeometry geometry_;
    TimeWindow window_;
    const std::vector<_tagSTRUCT_DATA>* records_ = nullptr;
    GraphSeries series_; // the records as drawn, taken at recompute()
    std::array<GraphScale, kGraphCount> scales_;
    QImage base_;
    std::array<QImage, kGraphCount> layers_;
    QImage composed_;

    Tool tool_ = zoomPoint;
    QPoint cursor_ = kCursorStart;
    QRect selection_;
    QPoint anchor_;
    bool selecting_ = false;
    bool markerClick_ = false; // the press placed a marker: its release and drag do nothing else
    GraphMarkers markers_;
};
