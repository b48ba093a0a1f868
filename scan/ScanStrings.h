/*
 * Holds the Russian texts of the command-line tool and the search dialog as shared constants. The
 * numbered places are filled by the callers with QString::arg, so their numbers and order are a
 * contract with the calling code: changing them here means changing the calls. The constants are
 * inline, so all sources that include them share one object each.
 */
#pragma once
// Every text that vkp-scan writes, in one place; the tests use these constants too.

#include <QString>

namespace ScanText {

// Printed as it is, without arg. The limits and defaults are repeated by hand and must follow the
// code: speeds from ScanPlan::relaySpeeds, the budget's 10-5000 from ScanOptions::parse, its
// default of 50 and the addresses 1-247 from ScanOptions.
inline const QString usage = QStringLiteral(
    "Использование: vkp-scan ПОРТ [--speeds СПИСОК] [--from N] [--to M] [--budget МС] [--first] [--csv]\n"
    "Ищет реле на линии: на каждой скорости опрашивает каждый адрес диапазона (один запрос регистра версии) "
    "и по строке на каждое найденное реле пишет его адрес, скорость, модель по библиотекам устройств, версию "
    "и поддерживают ли его наши программы. Сначала адрес 1 на всех скоростях, затем остальные.\n\n"
    "  ПОРТ             последовательный порт (ttyUSB0, /dev/ttyS0 или путь к ссылке) или шлюз: "
    "rtu+tcp://УЗЕЛ:ПОРТ, tcp://УЗЕЛ:ПОРТ (Modbus TCP); через шлюз опрашивается одна скорость, первая из "
    "списка\n"
    "  --speeds СПИСОК  скорости через запятую (по умолчанию 9600,19200,4800,2400); возможны 300, 600, 1200, "
    "2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200\n"
    "  --from N         первый адрес, 1-247 (по умолчанию 1)\n"
    "  --to M           последний адрес, N-247 (по умолчанию 247)\n"
    "  --budget МС      ожидание ответа после запроса, 10-5000 мс (по умолчанию 50)\n"
    "  --first          остановиться на первом найденном реле\n"
    "  --csv            результат в формате CSV: address,speed,model,firmware,supported\n"
    "  --plugins ПАПКА  папка библиотек устройств (по умолчанию plugins рядом с программой)\n"
    "  --help           эта справка\n\n"
    "Ход поиска пишется на стандартный вывод ошибок. Ctrl-C завершает поиск с тем, что уже найдено.\n\n"
    "Код возврата: 0 - найдено хотя бы одно устройство, 1 - ничего не найдено, 2 - ошибка в командной "
    "строке.\n");

// Ends with a space, because callers write the message straight after it; the messages themselves
// carry no prefix.
inline const QString prefix = QStringLiteral("vkp-scan: ");
// Gets the argument as typed, with any "=value" part.
inline const QString unknownOption = QStringLiteral("неизвестный параметр \"%1\"");
inline const QString needsValue = QStringLiteral("у параметра %1 нет значения");
// %1 is the option's name without its value, %2 the refused value.
inline const QString badValue = QStringLiteral("неверное значение %1: \"%2\"");
inline const QString noPort = QStringLiteral("не указан порт");
// Reported for a second argument that is not an option, since one port is searched.
inline const QString extraArgument = QStringLiteral("лишний аргумент \"%1\"");
inline const QString rangeReversed = QStringLiteral("--from больше --to");
// The port, then the system's text of the reason.
inline const QString cannotOpen = QStringLiteral("не удается открыть порт %1: %2");

// One found device.
inline const QString foundLine = QStringLiteral("адрес %1, %2 бит/с: %3");
// Model, version and one of the two support texts; the result becomes %3 of foundLine.
inline const QString relayLine = QStringLiteral("%1, версия %2, %3");
// Stands for the model when a version was read but no library knows it; in CSV that field is left
// empty instead.
inline const QString unknownModel = QStringLiteral("неизвестная модель");
// Replaces relayLine when the device answered with an exception, followed by a comma and
// notSupported.
inline const QString noVersionRegister = QStringLiteral("устройство без регистра версии");
inline const QString supported = QStringLiteral("поддерживается");
inline const QString notSupported = QStringLiteral("не поддерживается");
// Must match the order of the fields in ScanReport::csvRow and the column list in the usage text.
inline const QString csvHeader = QStringLiteral("address,speed,model,firmware,supported");

// Progress and the end, on standard error.
inline const QString progressLine = QStringLiteral("поиск: %1% (%2 бит/с, адрес %3)");
// Written after the search however it ended, so a stopped or lost one still gives its count.
inline const QString foundCount = QStringLiteral("найдено устройств: %1");
inline const QString interrupted = QStringLiteral("поиск прерван");
inline const QString portLost = QStringLiteral("порт %1 потерян");

// The search dialog of both programs and its button in their settings windows.
inline const QString searchButton = QStringLiteral("Поиск…");
inline const QString searchTitle = QStringLiteral("Поиск реле");
inline const QString searchChoose = QStringLiteral("Выбрать");
inline const QString searchCancel = QStringLiteral("Отмена");
// Speed first, then address: the reverse of foundLine, so the arguments cannot be swapped between
// the two.
inline const QString searchStep = QStringLiteral("%1 бит/с, адрес %2");
inline const QString searchDone = QStringLiteral("Поиск завершен. Найдено устройств: %1");
// Replaces searchDone when the port was lost; the devices found until then stay in the list and
// are counted.
inline const QString searchPortLost = QStringLiteral("Порт недоступен. Найдено устройств: %1");
inline const QString searchPortBusy = QStringLiteral("Порт занят обменом с реле. Поиск возможен, когда обмен завершится.");

} // namespace ScanText
