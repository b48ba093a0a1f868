#include "widgets/CGraph.h"

#include "widgets/ColorRef.h"
#include "widgets/OpaquePainting.h"
#include "resources/PanelStrings.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstring>

namespace {

constexpr int kLayerMargin = kChartGridStep;
// The columns a tick draws afresh at the right edge: the new grid column, the marker at width - 3 and the
// trace's new segment with its 3 px pen, which ends at width - 3 before the shift.
constexpr int kNewColumns = kLayerMargin;
constexpr int kTracePenWidth = 3;
constexpr int kLabelWidth = 50;
constexpr int kLabelHeight = 15;
constexpr int kLabelPixelSize = 11;
constexpr ColorRef kGridColor = 0x00408000;
constexpr ColorRef kTraceColor = 0x0000FFFF;
constexpr ColorRef kMarkerColor = 0x000000FF;
constexpr ColorRef kFullLineColor = 0x00FF00FF;
constexpr ColorRef kRow66Color = 0x00FFFF00;

} // namespace

CGraph::CGraph(QWidget* parent) : QLabel(parent) {
    scrollTimer_.setInterval(kTickMs);
    connect(&scrollTimer_, &QTimer::timeout, this, &CGraph::onTimer);
    for (QStaticText* label : {&fullLabel_, &row66Label_})
        label->setTextFormat(Qt::PlainText);
    fullLabel_.setText(PanelText::chartFullLabel);
    row66Label_.setText(PanelText::chartRow66Label);
    attach();
}

void CGraph::setHeating(std::uint32_t load) {
    ensureAttached();
    level_ = heatingLevel(height_, load);
}

void CGraph::resetLevels() {
    ensureAttached();
    level_ = height_;
    prevLevel_ = height_;
}

void CGraph::startScrolling() {
    scrollTimer_.start();
}

void CGraph::stopScrolling() {
    scrollTimer_.stop();
}

// The grid repeats every 10 columns and the level lines run the whole width, so the composite shifted by
// one pixel is the next composite everywhere but in the new columns and under the labels.
void CGraph::onTimer() {
    ensureAttached();
    if (compositeLayer_.isNull())
        return;
    const ChartTick tick = advanceChart(counters_, width_);
    gridColumn_ = tick.gridColumn;
    if (tick.marker)
        drawMarker();
    drawTraceSegment();
    shiftLeft(traceLayer_);
    if (!ticked_) {
        ticked_ = true; // the first tick draws the level lines over the attached grid
        compose(compositeLayer_, compositeLayer_.rect());
        update();
        return;
    }
    shiftLeft(compositeLayer_);
    scroll(-1, 0);
    for (const QRect& area : {newColumns(), labelBox(kChartFullRow), labelBox(row66_)}) {
        compose(compositeLayer_, area);
        update(area);
    }
}

QImage CGraph::recomposed() const {
    QImage whole(width_, height_, QImage::Format_RGB32);
    if (!whole.isNull())
        compose(whole, whole.rect());
    return whole;
}

bool CGraph::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    paintOpaque(*this, *event); // the chart's picture covers it
    return handled;
}

void CGraph::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& area : event->region())
        painter.drawImage(area.topLeft(), compositeLayer_, area);
}

void CGraph::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ensureAttached();
}

// The main window's chart keeps its size, so a new size means the owner has just placed the chart: it
// measures its area and prepares its layers then.
void CGraph::ensureAttached() {
    if (size() != QSize(width_, height_))
        attach();
}

void CGraph::attach() {
    width_ = width();
    height_ = height();
    level_ = height_;
    prevLevel_ = height_;
    row66_ = chartRow66(height_);
    gridColumn_ = 0;
    ticked_ = false;
    counters_ = ChartCounters();
    gridLayer_ = QImage(width_ + kLayerMargin, height_, QImage::Format_RGB32);
    traceLayer_ = QImage(width_ + kLayerMargin, height_, QImage::Format_RGB32);
    if (gridLayer_.isNull() || width_ <= 0) {
        compositeLayer_ = QImage();
        return;
    }
    labelFont_ = font();
    labelFont_.setPixelSize(kLabelPixelSize);
    for (QStaticText* label : {&fullLabel_, &row66Label_})
        label->prepare(QTransform(), labelFont_);
    traceLayer_.fill(Qt::black);
    drawGrid();
    compositeLayer_ = gridLayer_.copy(0, 0, width_, height_);
    update();
}

void CGraph::drawGrid() {
    gridLayer_.fill(Qt::black);
    QPainter painter(&gridLayer_);
    const QColor color = toQColor(kGridColor);
    const int columns = width_ / kChartGridStep + 1;
    const int rows = height_ / kChartGridStep;
    for (int column = 0; column <= columns; ++column)
        painter.fillRect(column * kChartGridStep, 0, 1, height_, color);
    for (int row = 0; row <= rows; ++row)
        painter.fillRect(0, row * kChartGridStep, gridLayer_.width(), 1, color);
}

void CGraph::drawMarker() {
    QPainter painter(&traceLayer_);
    painter.fillRect(width_ - 3, 0, 1, height_, toQColor(kMarkerColor));
}

void CGraph::drawTraceSegment() {
    QPainter painter(&traceLayer_);
    painter.setPen(QPen(toQColor(kTraceColor), kTracePenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(width_ - 4, prevLevel_, width_ - 3, level_);
    prevLevel_ = level_;
}

void CGraph::shiftLeft(QImage& layer) {
    const int bytes = (layer.width() - 1) * int(sizeof(QRgb));
    for (int row = 0; row < layer.height(); ++row) {
        uchar* line = layer.scanLine(row);
        std::memmove(line, line + sizeof(QRgb), size_t(bytes));
    }
}

QRect CGraph::newColumns() const {
    return QRect(width_ - kNewColumns, 0, kNewColumns, height_);
}

QRect CGraph::labelBox(int row) const {
    return QRect(0, row - kLabelHeight, kLabelWidth, kLabelHeight);
}

// One area of the composite from the layers: the grid from this tick's column, the trace combined with a
// bitwise OR, then the level lines and their labels.
void CGraph::compose(QImage& target, const QRect& area) const {
    QPainter painter(&target);
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), gridLayer_, area.translated(gridColumn_, 0));
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.drawImage(area.topLeft(), traceLayer_, area);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(labelFont_);
    drawLevelLines(painter);
}

void CGraph::drawLevelLines(QPainter& painter) const {
    const auto drawLine = [&](int row, ColorRef color, const QStaticText& label) {
        const QColor qcolor = toQColor(color);
        painter.fillRect(chartLineRect(row, width_), qcolor);
        painter.setPen(qcolor);
        painter.drawStaticText(labelBox(row).topLeft(), label);
    };
    drawLine(kChartFullRow, kFullLineColor, fullLabel_);
    drawLine(row66_, kRow66Color, row66Label_);
}
