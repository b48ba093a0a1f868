#pragma once
// Every numbered control carries its number as objectName ("1051"), so code and tests find it by number.

#include <QString>

// The dialogs' own OK and Cancel buttons.
namespace StandardControl {
inline constexpr int ok = 1;
inline constexpr int cancel = 2;
} // namespace StandardControl

inline QString controlName(int id) {
    return QString::number(id);
}

// Gives `widget` its control number and returns it, so windows number controls where they create them.
template <typename Widget> Widget* numbered(Widget* widget, int id) {
    widget->setObjectName(controlName(id));
    return widget;
}
