#pragma once
// Every text that vkp-monitor writes, in one place; the tests use these constants too.

#include <QString>

namespace MonitorText {

inline const QString usage = QStringLiteral(
    "Использование: vkp-monitor --config ФАЙЛ\n"
    "Опрашивает реле ВКП-417 на линиях из ФАЙЛА, пишет архив измерений каждого реле и публикует "
    "их состояние брокеру MQTT. См. vkp-monitor(1).\n\n"
    "  --config ФАЙЛ   линии, реле, брокер и архив\n"
    "  --help          эта справка\n");
// The file's name, then the place ("[section] key") and what is wrong.
inline const QString configFault = QStringLiteral("vkp-monitor: %1: %2: %3\n");
inline const QString cannotRead = QStringLiteral("файл не читается");
inline const QString missing = QStringLiteral("не задано");
inline const QString notANumber = QStringLiteral("не число от %1 до %2");
inline const QString badParity = QStringLiteral("ожидается even, odd или none");
inline const QString badUrl = QStringLiteral("ожидается mqtt://УЗЕЛ:ПОРТ");
inline const QString badId = QStringLiteral("допустимы латинские буквы, цифры, \"-\" и \"_\"");
inline const QString unknownLine = QStringLiteral("нет линии \"%1\"");
inline const QString noLines = QStringLiteral("не задано ни одной линии с реле");
inline const QString bothPasswords = QStringLiteral("задайте пароль или файл пароля, не оба");
inline const QString passwordFileOpen = QStringLiteral("файл пароля %1 не открывается: %2");
inline const QString passwordFileShared =
    QStringLiteral("файл пароля %1 доступен группе или другим (права %2), нужно chmod 600");
inline const QString caFileMissing = QStringLiteral("файл центра сертификации %1 не читается");

inline const QString mqttSetupFailed = QStringLiteral("vkp-monitor: MQTT: %1\n");
inline const QString lineOpenFailed = QStringLiteral("vkp-monitor: линия %1: порт %2 не открывается\n");

// Payloads of the availability and status topics.
inline const QString online = QStringLiteral("online");
inline const QString offline = QStringLiteral("offline");

} // namespace MonitorText
