#pragma once
// Code page 1251 (Windows Cyrillic), the code page of the journal report.

#include <QByteArray>
#include <QStringView>

namespace Cp1251 {

// One byte a character; a character the code page does not have becomes '?'.
QByteArray encode(QStringView text);

} // namespace Cp1251
