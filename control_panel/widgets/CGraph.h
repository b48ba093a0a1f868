#pragma once

#include "widgets/ChartGeometry.h"

#include <QImage>
#include <QLabel>
#include <QStaticText>
#include <QTimer>

// Heating strip chart of the main window: a yellow trace of the motor's thermal load scrolling left over a
// green grid, with a red marker line every width - 3 ticks and fixed magenta 100 % and cyan 66 % lines.
// It draws through three off-screen layers made when its size is set: the grid (drawn once), the trace and
// the composite that painting copies. A tick shifts the trace and the composite one pixel left and draws
// afresh only what the shift cannot carry: the new columns at the right edge and the two labels, which
// stay where they are. On the screen it scrolls its picture the same way, so a tick repaints those parts
// alone (all of it where the window system's pixels cannot be moved by whole pixels).
class CGraph : public QLabel {
    Q_OBJECT
public:
    static constexpr int kTickMs = 300;

    explicit CGraph(QWidget* parent = nullptr);

    // Sets the current level from the motor's thermal load (1100000 = 100 %).
    void setHeating(std::uint32_t load);
    // Both the current and the previous level back to the bottom (0 %).
    void resetLevels();
    void startScrolling();
    void stopScrolling();
    const QTimer& scrollTimer() const { return scrollTimer_; }
    const QImage& composite() const { return compositeLayer_; }
    // The composite drawn whole from the grid and trace layers, which the kept one equals from the first
    // tick on.
    QImage recomposed() const;

public slots:
    // One scroll step of the chart.
    void onTimer();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureAttached();
    void attach();
    void drawGrid();
    void drawMarker();
    void drawTraceSegment();
    static void shiftLeft(QImage& layer);
    QRect newColumns() const;
    QRect labelBox(int row) const;
    void compose(QImage& target, const QRect& area) const;
    void drawLevelLines(QPainter& painter) const;

    int width_ = 0;
    int height_ = 0;
    int level_ = 0;
    int prevLevel_ = 0;
    int row66_ = 0;
    int gridColumn_ = 0;
    bool ticked_ = false;
    ChartCounters counters_;
    QImage gridLayer_;
    QImage traceLayer_;
    QImage compositeLayer_;
    QFont labelFont_;
    QStaticText fullLabel_;
    QStaticText row66Label_;
    QTimer scrollTimer_;
};
