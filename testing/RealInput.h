#pragma once
// Input as a user gives it: mouse and key events through the window system to the top-level window
// (QWindow) of the control, never a slot call or an accessibility action. Qt drops such events for a
// window that a modal one blocks, exactly as it drops a user's, so a blocked window fails the test.

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

class RealInput {
public:
    // A left click on `control`, at `at` in its own coordinates (its centre by default), after scrolling it
    // into view. The control's window must be shown.
    static void click(const QWidget& control, QPoint at = {});
    // A key press and release, delivered to the focus of `window`'s top-level window.
    static void key(const QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Text typed key by key into the focus of `window`'s top-level window.
    static void type(const QWidget& window, const QString& text);
    // The mouse wheel turned by `notches` (positive: away from the user, scrolling up) with the pointer over
    // `control` at `at` in its own coordinates (its centre by default), without scrolling it into view.
    static void wheel(const QWidget& control, int notches, QPoint at = {});
    // Clicks `box` (a line edit) for the focus, selects all it holds and types `text` over it.
    static void typeOver(const QWidget& box, const QString& text);
};
