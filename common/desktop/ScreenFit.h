#pragma once
// Top-level windows open inside the available area of their screen (without panels and docks), whatever the
// scale factor: a window designed larger than that area opens at the area's size, its contents scroll, and
// its frame with the title bar and the bottom button row stays on the screen.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

class ScreenFit {
public:
    // Room left for the window manager's frame while the real frame is not known yet (before the first show).
    static constexpr QMargins kFrameAllowance{8, 40, 8, 8};

    // Client geometry for a window of client size `wanted` with `frame` around it on `available`: the size
    // cut to what fits, the frame centred on the area (at its top left corner when it fills the area).
    static QRect placed(QSize wanted, QMargins frame, QRect available);

    // What a scaled size may lose to rounding on the way to the screen's pixels (a size of 1042 at a scale of
    // 1.5 comes back as 1041).
    static constexpr int kScaleRounding = 2;

    // `wanted` with room for the vertical scroll bar when its height is cut to `room`: wider by the bar's
    // `barExtent` and kScaleRounding (as far as the room goes), so that the bar covers none of its contents and
    // a window that fits the width of a wide screen needs no horizontal bar.
    static QSize withScrollBars(QSize wanted, QSize room, int barExtent);

    // Client geometry of a window of client size `wanted` on `available`: withScrollBars, then placed.
    static QRect fitted(QSize wanted, QMargins frame, QRect available, int barExtent);

    // Resizes and moves the window `window` so (client size `wanted`, or less) on its screen.
    static void apply(QWidget& window, QSize wanted);
};
