#pragma once
// Input as a person gives it: mouse clicks and typed keys handed to a window's QWindow, so they pass through
// Qt's window-system path (focus, enabled state, modality) before they reach a widget. The window must be
// shown. Users link Qt6::Test.

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace windowInput {

// A left click at the centre of `widget`, delivered to its top-level window.
inline void click(QWidget* widget) {
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(top, widget->rect().center()));
}

// Clicks `box` (a line edit) to give it the focus, selects all it holds and types `text` over it.
inline void typeInto(QWidget* box, const QString& text) {
    click(box);
    QWindow* window = box->window()->windowHandle();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace windowInput
