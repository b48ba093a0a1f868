#pragma once
// Captions of the standard buttons of message boxes and questions: both programs speak Russian there too.

#include <QString>

namespace MessageBoxText {
inline const QString buttonYes = QStringLiteral("Да");
inline const QString buttonNo = QStringLiteral("Нет");
inline const QString buttonOk = QStringLiteral("OK");
inline const QString buttonCancel = QStringLiteral("Отмена");
} // namespace MessageBoxText
