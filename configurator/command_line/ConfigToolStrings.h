/*
 * Holds the Russian wording of the command-line tool as shared constants: the help text,
 * complaints about a wrong command line, messages on files and relays, and the pieces of the
 * difference table. Messages with details are patterns whose %1, %2 markers are filled with
 * QString::arg, so the number of a marker is a contract with the code that prints the message. A
 * few names are references to ScanText, so both share one string. DifferenceTable takes the
 * headings and the text for a missing value from here, and RelayIdentity the reasons why a relay
 * could not be named.
 */
#pragma once
// Every text that vkp-config writes of its own; the device commands' log lines are the configurator's
// (ConfiguratorText). The tests use these constants too.

#include "ScanStrings.h"

#include <QString>

namespace ConfigToolText {

// main() prints it for --help on standard output and ends with kDone. The adjacent literals join
// into one string, so a line breaks only at a written \n and the longer descriptions are left to
// the terminal to wrap. Defaults, ranges and exit codes stand here as plain words: a change of an
// option or of ConfigTool's kDone, kDiffers and kFailed needs an edit here too.
inline const QString usage = QStringLiteral(
    "Использование: vkp-config read ПОРТ --output ФАЙЛ.tcf [ПАРАМЕТРЫ]\n"
    "Использование: vkp-config write ПОРТ ФАЙЛ.tcf [--no-verify] [ПАРАМЕТРЫ]\n"
    "Использование: vkp-config compare ПОРТ ФАЙЛ.tcf [ПАРАМЕТРЫ]\n"
    "Использование: vkp-config diff ФАЙЛ_А.tcf ФАЙЛ_Б.tcf\n"
    "Использование: vkp-config sheet ФАЙЛ.tcf --output ФАЙЛ.html\n"
    "Читает установки реле в файл конфигуратора, записывает файл в реле (с контрольным чтением), сравнивает "
    "реле с файлом или два файла и печатает лист установок. Модель и версию прошивки сообщает само реле, "
    "таблицу параметров дают библиотеки устройств.\n\n"
    "  read             прочитать все параметры в файл; с несколькими адресами --output - папка, файл на реле "
    "с именем по адресу (5.tcf)\n"
    "  write            записать все параметры файла и проверить их контрольным чтением\n"
    "  compare          сравнить реле с файлом: таблица различающихся параметров\n"
    "  diff             сравнить два файла: та же таблица\n"
    "  sheet            лист установок файла в HTML для печати: каждый параметр с значением, единицей, "
    "пределами и заводским значением, отличия от заводского отмечены\n"
    "  ПОРТ             последовательный порт (ttyUSB0, /dev/ttyS0 или путь к ссылке) или шлюз: "
    "rtu+tcp://УЗЕЛ:ПОРТ, tcp://УЗЕЛ:ПОРТ (Modbus TCP)\n"
    "  --address СПИСОК адрес реле, 1-247, или список: 1,3,5-8 (по умолчанию 1)\n"
    "  --output ПУТЬ    файл (или папка для нескольких адресов), куда пишется результат\n"
    "  --speed БИТ/С    2400, 4800, 9600 или 19200 (по умолчанию 9600)\n"
    "  --parity ЧЕТНОСТЬ  none, odd или even (по умолчанию none)\n"
    "  --stop-bits N    1, 1.5 или 2 (по умолчанию 2)\n"
    "  --budget МС      ожидание ответа, 1-10000 мс (по умолчанию 100)\n"
    "  --no-verify      записать без контрольного чтения\n"
    "  --plugins ПАПКА  папка библиотек устройств (по умолчанию plugins рядом с программой)\n"
    "  --help           эта справка\n\n"
    "Ход работы пишется на стандартный вывод ошибок теми же строками, что в окне конфигуратора. Ctrl-C "
    "останавливает работу между двумя параметрами. Каждое чтение и каждая запись оставляют копию установок "
    "в папке $XDG_DATA_HOME/Tarvesk/Configurator/history.\n\n"
    "Код возврата: 0 - выполнено (compare, diff: различий нет), 1 - есть различия, 2 - ошибка: неверная "
    "командная строка, файл, связь, несоответствие устройства или остановка.\n");

inline const QString prefix = QStringLiteral("vkp-config: ");
inline const QString unknownCommand = QStringLiteral("неизвестная команда \"%1\"");
inline const QString noCommand = QStringLiteral("не указана команда");
// The command-line tools say the same of a mistake.
inline const QString& unknownOption = ScanText::unknownOption;
// A reference, not a copy: new wording or markers in ScanText show up here without an edit.
inline const QString& needsValue = ScanText::needsValue;
inline const QString& badValue = ScanText::badValue;
inline const QString wrongArguments = QStringLiteral("команде %1 нужны аргументы: %2");
inline const QString noOutput = QStringLiteral("команде %1 нужен --output");
inline const QString notForCommand = QStringLiteral("параметр %1 не относится к команде %2");
inline const QString badPort = QStringLiteral("неверное имя порта \"%1\"");

// Files and the device libraries.
inline const QString unknownDevice =
    QStringLiteral("файл %1: устройство \"%2\" версии прошивки %3 не знает ни одна библиотека устройств");
// The markers go name, version, name, version. In chained arg() calls each one fills the lowest
// marker left, also one that an earlier device name brought in, such as a name holding "%3".
inline const QString otherDeviceFiles =
    QStringLiteral("файлы для разных устройств: %1 версии прошивки %2 и %3 версии прошивки %4");
inline const QString outputFailed = QStringLiteral("не удается записать %1");
inline const QString written = QStringLiteral("записан файл %1");
inline const QString incompleteRead =
    QStringLiteral("адрес %1: прочитаны не все параметры, файл %2 не записан");

// One relay of the line.
inline const QString relayHeading = QStringLiteral("адрес %1:");
// The port, then the system's text of the reason.
inline const QString& cannotOpen = ScanText::cannotOpen;
// RelayIdentity uses it when the port did open but the version register could not be read;
// cannotOpen covers the port itself.
inline const QString noRelay = QStringLiteral("адрес %1: устройство не найдено");
// With address 5 and firmware 300 it starts "адрес 5: версию прошивки 300".
inline const QString unsupportedFirmware =
    QStringLiteral("адрес %1: версию прошивки %2 не знает ни одна библиотека устройств");
inline const QString commandFailed = QStringLiteral("адрес %1: %2");
inline const QString snapshotKept = QStringLiteral("копия установок: %1");
inline const QString interrupted = QStringLiteral("остановлено: %1");

// The table of differing rows.
inline const QString differenceHeadings[] = {QStringLiteral("Адрес"), QStringLiteral("Название"),
                                             QStringLiteral("Ед.")};
inline const QString deviceColumn = QStringLiteral("Устройство");
// Stands in a cell whose value is empty, so an empty string in a Difference is shown as no value,
// not as a blank.
inline const QString notRead = QStringLiteral("не прочитано");
inline const QString noDifferences = QStringLiteral("различий нет");
inline const QString differenceCount = QStringLiteral("различающихся параметров: %1");

} // namespace ConfigToolText
