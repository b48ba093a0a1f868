/*
 * Converts between times or values and pixels of the graph, and places the text boxes around the
 * plot. The constructor derives the edges and the whole-pixel cell sizes from the control's size,
 * and the other methods only read them, so a new size needs a new object. x() and y() go from data
 * to pixels; timeAt(), cursorValue() and the selection methods go back. The time window and the
 * scale are passed in with each call and not kept.
 */
#include "browser/GraphGeometry.h"

#include "resources/PanelStrings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeftMargin = 20;
constexpr int kTopMargin = 10;
constexpr int kRightMargin = 10;
constexpr int kBottomMargin = 20;
constexpr int kLabelGap = 2;
constexpr int kCursorGap = 3;

// Puts a box of the given width starting at `from` back inside [0, limit).
QRect inside(int from, int width, int limit, int top, int height) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
    // box wider than the limit then starts at 0.
    from = std::clamp(from, 0, std::max(limit - width, 0));
    return {from, top, width, height};
}

} // namespace

GraphGeometry::GraphGeometry(QSize client)
    : client_(client), left_(kLeftMargin), top_(kTopMargin), right_(client.width() - kRightMargin),
      bottom_(client.height() - kBottomMargin) {
    // Cells are whole pixels, so the grid can be narrower than the plot: a control 700 px wide has
    // 670 px between its edges, giving w = 11 and a grid of 660 px. A control smaller than its
    // margins, or the default invalid size, gives 0.
    w_ = std::max(right_ - left_, 0) / TimeWindow::kColumns;
    h_ = std::max(bottom_ - top_, 0) / kRows;
}

int GraphGeometry::x(int seconds, const TimeWindow& window) const {
    const int first = window.startSecond();
    // A time before the window lands exactly on the left edge, which insidePlot() rejects. With a
    // window from 0, 1440 s per column and w = 10, 43200 s gives 20 + 30 × 10 = 320.
    return left_ + int(double(std::max(seconds, first) - first) / window.secondsPerColumn() * w_);
}

int GraphGeometry::y(int value, const GraphScale& scale) const {
    // 64 bits keep height × value from overflowing. With min −50, max 150, H = 400 and bottom 480,
    // the value 0 gives 480 − 100 − 0 = 380, −50 gives 480 and 150 gives 80.
    const std::int64_t range = std::int64_t(std::abs(scale.min)) + scale.max;
    const std::int64_t height = gridHeight();
    return bottom_ - int(height * std::abs(scale.min) / range) - int(height * value / range);
}

int GraphGeometry::percentAt(int cursorX) const {
    if (gridWidth() == 0)
        return 0;
    const int x = std::min(std::max(cursorX, left_), gridWidth());
    return (x - left_) * 100 / gridWidth();
}

double GraphGeometry::timeAt(int x, const TimeWindow& window) const {
    return w_ == 0 ? window.startSecond() : double(x - left_) / w_ * window.secondsPerColumn() + window.startSecond();
}

int GraphGeometry::selectionStart(int x, const TimeWindow& window) const {
    return std::max(selectionSecond(x, window), 0);
}

int GraphGeometry::selectionEnd(int x, const TimeWindow& window) const {
    return std::min(selectionSecond(x, window), int(TimeWindow::kDay));
}

// Both edges of a selection are taken into the grid first: an edge in a margin would give a time outside the
// window, and a selection wholly in the left margin a window that ends before it starts.
int GraphGeometry::selectionSecond(int x, const TimeWindow& window) const {
    x = std::clamp(x, left_, left_ + gridWidth());
    return int(double(x - left_) / w_ * window.secondsPerColumn() + window.start());
}

QString GraphGeometry::cursorValue(int cursorY, const GraphScale& scale) const {
    const double range = double(scale.max) + std::abs(scale.min);
    // Reverses y() in floating point. With bottom 380, h = 37, min −50, max 150 and divisor 10, a
    // cursor at 195 is 5 rows up: 5 × 200 / 10 − 50 = 50, shown as 5.0.
    const double value =
        (double(bottom_ - cursorY) / h_ * range / kRows - std::abs(scale.min)) / scale.divisor;
    return valueText(value);
}

QString GraphGeometry::valueText(double value) {
    return QString::asprintf((value < 1 ? PanelText::graphSmallValueFormat : PanelText::graphValueFormat)
                                 .toUtf8()
                                 .constData(),
                             value);
}

QRect GraphGeometry::labelBox(int x, int characters) const {
    const int half = characters / 2 * kTextWidthPerCharacter;
    const int top = bottom_ + kLabelGap;
    return inside(x - half, 2 * half, client_.width(), top, client_.height() - top);
}

QRect GraphGeometry::cursorTimeBox(int cursorX, int characters) const {
    const int width = characters * kTextWidthPerCharacter;
    // In a control 700 px wide, an 8-character time is 80 px: at cursor 617 it still fits on the
    // right, ending at 700, while at 650 it goes to the left and starts at 567.
    const int from = cursorX + kCursorGap + width > client_.width() ? cursorX - kCursorGap - width
                                                                    : cursorX + kCursorGap;
    return {from, 0, width, kCursorLineHeight};
}

std::vector<int> GraphGeometry::cursorValueTops(int cursorY, int lines) const {
    std::vector<int> tops;
    // Three lines start at 53, 73 and 93 for a cursor at 50, but at 140, 160 and 180 for one at
    // 200. At the flip height of 120, five lines going up start at 20, just under the cursor's
    // time box.
    for (int i = 0; i < lines; ++i)
        tops.push_back(cursorY < kCursorLinesFlipBelow ? cursorY + kCursorGap + i * kCursorLineHeight
                                                       : cursorY - (lines - i) * kCursorLineHeight);
    return tops;
}
