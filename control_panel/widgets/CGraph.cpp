#include "widgets/CGraph.h"

#include "widgets/ColorRef.h"
#include "widgets/OpaquePainting.h"
#include "resources/PanelStrings.h"

#include <QPainter>
#include <cstring>

namespace {

constexpr int kLayerMargin = kChartGridStep;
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

void CGraph::onTimer() {
    ensureAttached();
    if (compositeLayer_.isNull())
        return;
    const ChartTick tick = advanceChart(counters_, width_);
    {
        QPainter painter(&compositeLayer_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, gridLayer_, tick.gridColumn, 0, width_, height_);
    }
    if (tick.marker)
        drawMarker();
    drawTraceSegment();
    shiftTraceLeft();
    combineTrace();
    drawLevelLines();
    update();
}

bool CGraph::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    paintOpaque(*this, *event); // the chart's picture covers it
    return handled;
}

void CGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, compositeLayer_);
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
    counters_ = ChartCounters();
    gridLayer_ = QImage(width_ + kLayerMargin, height_, QImage::Format_RGB32);
    traceLayer_ = QImage(width_ + kLayerMargin, height_, QImage::Format_RGB32);
    if (gridLayer_.isNull() || width_ <= 0) {
        compositeLayer_ = QImage();
        return;
    }
    traceLayer_.fill(Qt::black);
    drawGrid();
    compositeLayer_ = gridLayer_.copy(0, 0, width_, height_);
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

void CGraph::shiftTraceLeft() {
    const int bytes = (traceLayer_.width() - 1) * int(sizeof(QRgb));
    for (int row = 0; row < traceLayer_.height(); ++row) {
        uchar* line = traceLayer_.scanLine(row);
        std::memmove(line, line + sizeof(QRgb), size_t(bytes));
    }
}

void CGraph::combineTrace() {
    QPainter painter(&compositeLayer_);
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.drawImage(0, 0, traceLayer_, 0, 0, width_, height_);
}

void CGraph::drawLevelLines() {
    QPainter painter(&compositeLayer_);
    QFont labelFont = font();
    labelFont.setPixelSize(kLabelPixelSize);
    painter.setFont(labelFont);
    const auto drawLine = [&](int row, ColorRef color, const QString& label) {
        const QColor qcolor = toQColor(color);
        painter.fillRect(chartLineRect(row, width_), qcolor);
        painter.setPen(qcolor);
        painter.drawText(QRect(0, row - kLabelHeight, kLabelWidth, kLabelHeight),
                         Qt::AlignLeft | Qt::AlignTop, label);
    };
    drawLine(kChartFullRow, kFullLineColor, PanelText::chartFullLabel);
    drawLine(row66_, kRow66Color, PanelText::chartRow66Label);
}
