#pragma once

#include "ChartGeometry.h"

#include <QImage>
#include <QLabel>
#include <QTimer>

// Heating strip chart of the main window: a yellow trace of the motor's thermal load scrolling left over a
// green grid, with a red marker line every width - 3 ticks and fixed magenta 100 % and cyan 66 % lines.
// It draws through three off-screen layers made when its size is set: the grid (drawn once), the trace and
// the composite that painting copies. A tick only shifts and combines the layers and draws one segment.
class CGraph : public QLabel {
    Q_OBJECT
public:
    static constexpr int kTickMs = 300;

    explicit CGraph(QWidget* parent = nullptr);

    // Sets the current level from the motor's thermal load (1100000 = 100 %).
    void SetHeating(std::uint32_t load);
    // Both the current and the previous level back to the bottom (0 %).
    void ResetLevels();
    void StartScrolling();
    void StopScrolling();
    const QTimer& ScrollTimer() const { return scrollTimer; }
    const QImage& Composite() const { return compositeLayer; }

public slots:
    // One scroll step of the chart.
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnsureAttached();
    void Attach();
    void DrawGrid();
    void DrawMarker();
    void DrawTraceSegment();
    void ShiftTraceLeft();
    void CombineTrace();
    void DrawLevelLines();

    int nWidth = 0;
    int nHeight = 0;
    int nLevel = 0;
    int nPrevLevel = 0;
    int nRow66 = 0;
    ChartCounters counters;
    QImage gridLayer;
    QImage traceLayer;
    QImage compositeLayer;
    QTimer scrollTimer;
};
