/*
 * Builds each Qt event on the stack and delivers it synchronously, so the widget has handled it
 * when the helper returns; click and drag chain single mouse events.
 */
#pragma once
// Mouse and wheel events sent straight to a widget, as the window system would deliver them.

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace graphevents {

// held is the button state after the event: a press includes its own button, a release leaves it
// out.
inline void mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    mouse(widget, QEvent::MouseButtonPress, at, button, button);
    mouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void drag(QWidget& widget, QPoint from, QPoint to) {
    mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move without displacement, button already held, precedes the real one.
    mouse(widget, QEvent::MouseMove, from, Qt::NoButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

inline void wheel(QWidget& widget, QPoint at, int delta, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // Only the angle delta is filled, in eighths of a degree: 120 is one 15-degree notch.
    QWheelEvent event(at, widget.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

} // namespace graphevents
