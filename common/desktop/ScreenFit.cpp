/*
 * Computes where a window of a wanted size goes on its screen and puts it there. The frame is
 * taken off the area first, width for a scroll bar is added when the height will be cut, and then
 * the size is limited and centred. Only apply touches a window; the rest is plain arithmetic.
 */
#include "ScreenFit.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

QRect ScreenFit::placed(QSize wanted, QMargins frame, QRect available) {
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = wanted.boundedTo(room).expandedTo({1, 1});
    const QSize outer = size.grownBy(frame);
    // On an area 1000 wide, a client width of 600 with 8 on each side is 616 outside, so the frame
    // starts at 192 and the client at 200.
    const QPoint corner(available.x() + std::max(0, (available.width() - outer.width()) / 2),
                        available.y() + std::max(0, (available.height() - outer.height()) / 2));
    return {corner + QPoint(frame.left(), frame.top()), size};
}

QSize ScreenFit::withScrollBars(QSize wanted, QSize room, int barExtent) {
    if (wanted.height() <= room.height())
        return wanted;
    // This may exceed the room's width; placed cuts it afterwards.
    return {wanted.width() + barExtent + kScaleRounding, wanted.height()};
}

QRect ScreenFit::fitted(QSize wanted, QMargins frame, QRect available, int barExtent) {
    return placed(withScrollBars(wanted, available.size().shrunkBy(frame), barExtent), frame, available);
}

namespace {

QMargins frameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    // Margins of zero count as unknown, so a window without a frame gets the allowance too.
    return known.isNull() ? ScreenFit::kFrameAllowance : known;
}

int scrollBarExtent(const QWidget& window) {
    return window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
}

} // namespace

void ScreenFit::apply(QWidget& window, QSize wanted) {
    const QMargins frame = frameOf(window);
    const QRect client = fitted(wanted, frame, window.screen()->availableGeometry(), scrollBarExtent(window));
    window.resize(client.size());
    window.move(client.topLeft() - QPoint(frame.left(), frame.top())); // a window's position is its frame's
}
