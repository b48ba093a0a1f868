#pragma once
// Inside a window that scrolls, the controls that turn with the mouse wheel (selectors, spin boxes, lists,
// text boxes, sliders) take the wheel only while they have the keyboard focus; otherwise the wheel scrolls
// the window, so turning it to reach the lower part of a window never changes a selector under the pointer.
// A window that does not scroll leaves the wheel to the controls.

#include <QObject>

class QWidget;

class WheelGuard : public QObject {
public:
    // Guards every such control inside `content` (the widget a scroll area shows, or one inside it); the
    // controls take the keyboard focus by a click or the tab key, no longer by the wheel.
    static void install(QWidget& content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QObject* parent) : QObject(parent) {}
    void guard(QWidget& control, QWidget& receiver);
};
