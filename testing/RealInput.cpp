#include "RealInput.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <qtestspontaneevent.h>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Scrolls every scroll area around `control` so that it shows, as a user would before clicking it.
void scrollIntoView(const QWidget& control) {
    for (QWidget* parent = control.parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            area->ensureWidgetVisible(const_cast<QWidget*>(&control));
}

// The top-level window of `control` and the point in it; null when the window has not been shown.
QWindow* windowOf(const QWidget& control, QPoint at, QPoint& inWindow) {
    const QWidget* top = control.window();
    inWindow = control.mapTo(top, at.isNull() ? control.rect().center() : at);
    QWindow* handle = top->windowHandle();
    if (!handle || !top->isVisible())
        ADD_FAILURE() << "the window of " << control.objectName().toStdString() << " is not shown";
    return handle && top->isVisible() ? handle : nullptr;
}

} // namespace

void RealInput::click(const QWidget& control, QPoint at) {
    scrollIntoView(control);
    QPoint point;
    if (QWindow* window = windowOf(control, at, point))
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
}

void RealInput::key(const QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QPoint point;
    if (QWindow* handle = windowOf(window, {}, point))
        QTest::keyClick(handle, key, modifiers);
}

void RealInput::type(const QWidget& window, const QString& text) {
    QPoint point;
    if (QWindow* handle = windowOf(window, {}, point))
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_unknown, c, Qt::NoModifier);
}

// As the window system hands a wheel turn to the window: a spontaneous event to the QWindow, which passes it
// to the widget under the pointer and on to its parents while they leave it. sendEvent() would make it
// a program's own event, which Qt does not pass on to the parents.
void RealInput::wheel(const QWidget& control, int notches, QPoint at) {
    QPoint point;
    QWindow* window = windowOf(control, at, point);
    if (!window)
        return;
    const QPoint angle(0, notches * QWheelEvent::DefaultDeltasPerStep);
    QWheelEvent event(point, window->mapToGlobal(point), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(window, &event);
}

void RealInput::typeOver(const QWidget& box, const QString& text) {
    click(box);
    key(box, Qt::Key_A, Qt::ControlModifier);
    type(box, text);
}
