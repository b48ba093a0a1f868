#pragma once
// The pixels of the graph view. The plot rectangle P is the control's area less 20 px on the left, 10 px at
// the top, 10 px on the right and 20 px at the bottom (right and bottom as exclusive edges); its grid has 60
// columns of w = width(P) / 60 and 10 rows of h = height(P) / 10 pixels and spans W = 60 w by H = 10 h from
// P's bottom-left corner. Values map so that a graph's min lies on the bottom of P and its max H above it;
// times map so that ⌊S⌋ lies on the left of P and each column holds c seconds.

#include "browser/GraphScale.h"
#include "browser/TimeWindow.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class GraphGeometry {
public:
    static constexpr int kRows = 10;
    static constexpr int kTextWidthPerCharacter = 10;
    static constexpr int kCursorLineHeight = 20;
    static constexpr int kCursorLinesFlipBelow = 120; // cursor value lines go downwards above this height

    explicit GraphGeometry(QSize client = {});

    QSize client() const { return client_; }
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    int columnWidth() const { return w_; }
    int rowHeight() const { return h_; }
    int gridWidth() const { return TimeWindow::kColumns * w_; }
    int gridHeight() const { return kRows * h_; }

    // x(t) = left + (max(t, ⌊S⌋) − ⌊S⌋) / c × w, truncated.
    int x(int seconds, const TimeWindow& window) const;
    // bottom − (H |min|) / R − (H v) / R with R = |min| + max, integer divisions; the scale must be drawn.
    int y(int value, const GraphScale& scale) const;
    // Whether a point at x is drawn: strictly between the left and the right edge of P.
    bool insidePlot(int x) const { return x > left_ && x < right_; }

    // The cursor's place as an integer percentage of the grid's width, the cursor taken into [left, W].
    int percentAt(int cursorX) const;
    // The time under a pixel column: (x − left) / w × c + ⌊S⌋.
    double timeAt(int x, const TimeWindow& window) const;
    // The whole seconds at a selection's left and right edge for zooming to it: each edge is taken into the
    // grid ([left, left + W]) before its time is worked out, and the times stay within the day.
    int selectionStart(int x, const TimeWindow& window) const;
    int selectionEnd(int x, const TimeWindow& window) const;
    // The graph's value at the cursor's height, in display units: "%.2f" below 1, "%.1f" otherwise.
    QString cursorValue(int cursorY, const GraphScale& scale) const;
    // A value in display units as the graph prints it: "%.2f" below 1, "%.1f" otherwise (a decimal point).
    static QString valueText(double value);

    // The box of a time label centred on column x: (characters / 2) × 10 px each side, from 2 px below P to
    // the bottom of the control, moved inwards where it would leave the control.
    QRect labelBox(int x, int characters) const;
    // The box of the cursor's time: 20 px high at the top, characters × 10 px wide, starting 3 px right of
    // the cursor, or ending 3 px left of it where it would pass the right edge.
    QRect cursorTimeBox(int cursorX, int characters) const;
    // The tops of the cursor's value lines, graph order: downwards from 3 px below a cursor less than 120 px
    // below the top, otherwise upwards from the cursor with the last line nearest to it.
    std::vector<int> cursorValueTops(int cursorY, int lines) const;

private:
    int selectionSecond(int x, const TimeWindow& window) const;

    QSize client_;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int w_ = 0, h_ = 0;
};
