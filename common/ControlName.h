#pragma once
// Every numbered control carries its number as objectName ("1051"), so code and tests find it by number.

#include <QString>

inline QString controlName(int id) {
    return QString::number(id);
}
