#pragma once
// Texts in test failure messages as text, not as arrays of code units.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
