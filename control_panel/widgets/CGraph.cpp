#include "CGraph.h"

#include "ColorRef.h"
#include "WidgetTexts.h"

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
    scrollTimer.setInterval(kTickMs);
    connect(&scrollTimer, &QTimer::timeout, this, &CGraph::OnTimer);
    Attach();
}

void CGraph::SetHeating(std::uint32_t load) {
    EnsureAttached();
    nLevel = HeatingLevel(nHeight, load);
}

void CGraph::ResetLevels() {
    EnsureAttached();
    nLevel = nHeight;
    nPrevLevel = nHeight;
}

void CGraph::StartScrolling() {
    scrollTimer.start();
}

void CGraph::StopScrolling() {
    scrollTimer.stop();
}

void CGraph::OnTimer() {
    EnsureAttached();
    if (compositeLayer.isNull())
        return;
    const ChartTick tick = AdvanceChart(counters, nWidth);
    {
        QPainter painter(&compositeLayer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, gridLayer, tick.gridColumn, 0, nWidth, nHeight);
    }
    if (tick.marker)
        DrawMarker();
    DrawTraceSegment();
    ShiftTraceLeft();
    CombineTrace();
    DrawLevelLines();
    update();
}

void CGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, compositeLayer);
}

void CGraph::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    EnsureAttached();
}

// The main window's chart keeps its size, so a new size means the owner has just placed the chart: it
// measures its area and prepares its layers then.
void CGraph::EnsureAttached() {
    if (size() != QSize(nWidth, nHeight))
        Attach();
}

void CGraph::Attach() {
    nWidth = width();
    nHeight = height();
    nLevel = nHeight;
    nPrevLevel = nHeight;
    nRow66 = ChartRow66(nHeight);
    counters = ChartCounters();
    gridLayer = QImage(nWidth + kLayerMargin, nHeight, QImage::Format_RGB32);
    traceLayer = QImage(nWidth + kLayerMargin, nHeight, QImage::Format_RGB32);
    if (gridLayer.isNull() || nWidth <= 0) {
        compositeLayer = QImage();
        return;
    }
    traceLayer.fill(Qt::black);
    DrawGrid();
    compositeLayer = gridLayer.copy(0, 0, nWidth, nHeight);
}

void CGraph::DrawGrid() {
    gridLayer.fill(Qt::black);
    QPainter painter(&gridLayer);
    const QColor color = ToQColor(kGridColor);
    const int columns = nWidth / kChartGridStep + 1;
    const int rows = nHeight / kChartGridStep;
    for (int column = 0; column <= columns; ++column)
        painter.fillRect(column * kChartGridStep, 0, 1, nHeight, color);
    for (int row = 0; row <= rows; ++row)
        painter.fillRect(0, row * kChartGridStep, gridLayer.width(), 1, color);
}

void CGraph::DrawMarker() {
    QPainter painter(&traceLayer);
    painter.fillRect(nWidth - 3, 0, 1, nHeight, ToQColor(kMarkerColor));
}

void CGraph::DrawTraceSegment() {
    QPainter painter(&traceLayer);
    painter.setPen(QPen(ToQColor(kTraceColor), kTracePenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(nWidth - 4, nPrevLevel, nWidth - 3, nLevel);
    nPrevLevel = nLevel;
}

void CGraph::ShiftTraceLeft() {
    const int bytes = (traceLayer.width() - 1) * int(sizeof(QRgb));
    for (int row = 0; row < traceLayer.height(); ++row) {
        uchar* line = traceLayer.scanLine(row);
        std::memmove(line, line + sizeof(QRgb), size_t(bytes));
    }
}

void CGraph::CombineTrace() {
    QPainter painter(&compositeLayer);
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.drawImage(0, 0, traceLayer, 0, 0, nWidth, nHeight);
}

void CGraph::DrawLevelLines() {
    QPainter painter(&compositeLayer);
    QFont labelFont = font();
    labelFont.setPixelSize(kLabelPixelSize);
    painter.setFont(labelFont);
    const auto drawLine = [&](int row, ColorRef color, const QString& label) {
        const QColor qcolor = ToQColor(color);
        painter.fillRect(ChartLineRect(row, nWidth), qcolor);
        painter.setPen(qcolor);
        painter.drawText(QRect(0, row - kLabelHeight, kLabelWidth, kLabelHeight),
                         Qt::AlignLeft | Qt::AlignTop, label);
    };
    drawLine(kChartFullRow, kFullLineColor, WidgetTexts::kChartFullLabel);
    drawLine(nRow66, kRow66Color, WidgetTexts::kChartRow66Label);
}
