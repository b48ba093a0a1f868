#pragma once
// For the tests of windows on a screen of 1600 by 1000 scaled by 1.5: the client size such a screen leaves a
// window (1067 by 667 logical pixels, less a panel of 26 and the frame), and the numbered controls of a
// scrolled window that cannot be brought wholly into view; the wheel turned over a control of such a window.

#include "RealInput.h"
#include "ScreenFit.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace scaledscreen {

inline constexpr QRect kAvailable{0, 0, 1067, 641};

// The client size ScreenFit gives a window of designed client size `designed` there.
inline QSize client(const QWidget& window, QSize designed) {
    const int barExtent = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return ScreenFit::fitted(designed, ScreenFit::kFrameAllowance, kAvailable, barExtent).size();
}

// The numbers of the shown controls inside `area` that, scrolled into view, still do not lie wholly in it.
inline QStringList controlsOutOfView(QScrollArea& area) {
    QStringList outside;
    const QRect visible = area.viewport()->rect();
    for (QWidget* widget : area.widget()->findChildren<QWidget*>()) {
        bool numbered = false;
        widget->objectName().toInt(&numbered);
        if (!numbered || !widget->isVisibleTo(area.window()))
            continue;
        area.ensureWidgetVisible(widget, 0, 0);
        if (!visible.contains(QRect(widget->mapTo(area.viewport(), QPoint(0, 0)), widget->size())))
            outside << widget->objectName();
    }
    return outside;
}

// Brings `control` into view with room to scroll further down, turns the wheel one notch towards the user
// over it and tells whether the window scrolled down.
inline bool wheelScrollsTheWindow(QScrollArea& area, QWidget& control) {
    QScrollBar* bar = area.verticalScrollBar();
    area.ensureWidgetVisible(&control, 0, 0);
    bar->setValue(std::min(bar->value(), bar->maximum() - 1));
    const int before = bar->value();
    RealInput::wheel(control, -1);
    return bar->value() > before;
}

} // namespace scaledscreen
