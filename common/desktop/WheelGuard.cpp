#include "WheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {

constexpr char kControl[] = "vkpWheelGuardControl";

// True when `widget` belongs to a scroll area inside `content` (a list's own scroll bars).
bool insideList(const QWidget& widget, const QWidget& content) {
    for (const QWidget* parent = widget.parentWidget(); parent && parent != &content; parent = parent->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(parent))
            return true;
    return false;
}

// The scroll area the window shows `control` in, when it can scroll now; a popup or window on the way ends
// the search (a selector's open list belongs to nothing that scrolls).
const QScrollArea* scrollingArea(const QWidget& control) {
    for (const QWidget* parent = control.parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(parent))
            return area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0 ? area
                                                                                                            : nullptr;
    return nullptr;
}

} // namespace

void WheelGuard::install(QWidget& content) {
    auto* filter = new WheelGuard(&content);
    for (QWidget* widget : content.findChildren<QWidget*>()) {
        if (insideList(*widget, content))
            continue;
        if (auto* list = qobject_cast<QAbstractScrollArea*>(widget))
            filter->guard(*list, *list->viewport());
        else if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                 qobject_cast<QAbstractSlider*>(widget))
            filter->guard(*widget, *widget);
    }
}

void WheelGuard::guard(QWidget& control, QWidget& receiver) {
    if (control.focusPolicy() == Qt::WheelFocus)
        control.setFocusPolicy(Qt::StrongFocus);
    receiver.setProperty(kControl, QVariant::fromValue(static_cast<QObject*>(&control)));
    receiver.installEventFilter(this);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return false;
    const auto* control = qobject_cast<QWidget*>(watched->property(kControl).value<QObject*>());
    if (!control || control->hasFocus() || !scrollingArea(*control))
        return false;
    event->ignore(); // the event goes on to the parents: the scroll area scrolls the window
    return true;
}
