#pragma once
// Every numbered control carries its number as objectName ("1051"), so code and tests find it by number.

#include <QString>

inline QString controlName(int id) {
    return QString::number(id);
}

// Gives `widget` its control number and returns it, so windows number controls where they create them.
template <typename Widget> Widget* numbered(Widget* widget, int id) {
    widget->setObjectName(controlName(id));
    return widget;
}
