#pragma once
// Every text that the configurator shows, in one place: windows, message boxes and the tests use these
// constants.

#include "MessageBoxStrings.h"

#include <QString>

namespace ConfiguratorText {

inline const QString programCaption = QStringLiteral("Конфигуратор");
// Standard error, when the program starts without a display.
inline const QString noDisplay = QStringLiteral(
    "configurator: нет доступа к графическому экрану (DISPLAY); конфигуратор работает только на рабочем столе.");

// Device libraries (binding and version choice); each box ends the program.
inline const QString libraryNotLoaded =
    QStringLiteral("Невозможно найти или загрузить библиотеку устройства\r\nПриложение будет закрыто.");
inline const QString librarySymbolMissing =
    QStringLiteral("Ошибка загрузки библиотеки устройства\r\nПриложение будет закрыто.");
inline const QString deviceNotFound = QStringLiteral("Устройство не найдено. Программа будет закрыта.");
// Online start on a port that another program holds or this user may not open: the port, the system error
// number and its text.
inline const QString comErrorCaption = QStringLiteral("Ошибка COM");
inline const QString portNotOpened = QStringLiteral("Невозможно открыть COM порт. %1\r\nОшибка %2: %3");
// Follows portNotOpened when the system refused the open (EACCES): the group that owns the device (%1) and
// the user (%2).
inline const QString portAccessAdvice = QStringLiteral(
    "\r\nПорт доступен только группе %1. Добавьте себя в эту группу командой\r\nsudo usermod -aG %1 %2\r\n"
    "и войдите в систему заново.");

// Device selection dialog.
inline const QString selectionGroup = QStringLiteral("Выбор устройства");
inline const QString deviceLabel = QStringLiteral("Название устройства:");
inline const QString versionLabel = QStringLiteral("Версия:");
inline const QString connectionGroup = QStringLiteral("Настройки подключения");
inline const QString online = QStringLiteral("В режиме онлайн");
inline const QString offline = QStringLiteral("В режиме оффлайн");
inline const QString linkSettings = QStringLiteral("Настройки связи");
inline const QString onlineWarning =
    QStringLiteral("ВНИМАНИЕ! В режиме онлайн устройство должно быть подключено к "
                   "компьютеру и установлены необходимые <a>настройки связи.</a>");
inline const QString helpLink = QStringLiteral("Для запуска справки нажмите <a>здесь.</a>");
inline const QString okCyrillic = QStringLiteral("ОК");
inline const QString exit = QStringLiteral("Выход");

// Splash window.
inline const QString readingDevice = QStringLiteral("Чтение параметров устройства...");
inline const QString scanningPorts = QStringLiteral("Сканирование COM-портов... ");

// Main window: caption "%s - %s v%d - %s" with the program, the device, its version and the mode.
inline const QString captionFormat = QStringLiteral("%1 - %2 v%3 - %4");
inline const QString modeOnline = QStringLiteral("Онлайн");
inline const QString modeOffline = QStringLiteral("Оффлайн");
inline const QString commandNew = QStringLiteral("Новый");
inline const QString commandOpen = QStringLiteral("Открыть");
inline const QString commandSave = QStringLiteral("Сохранить");
inline const QString commandCheckLink = QStringLiteral("Проверить связь");
inline const QString commandReadAll = QStringLiteral("Прочитать все");
inline const QString commandWriteAll = QStringLiteral("Записать все");
inline const QString commandCompare = QStringLiteral("Сравнить установки");
inline const QString commandSelectDevice = QStringLiteral("Выбрать устройство");
inline const QString commandHelp = QStringLiteral("Справка");
inline const QString commandAbout = QStringLiteral("О программе...");
inline const QString editorGroup = QStringLiteral("Редактирование параметра");
inline const QString editorFormat = QStringLiteral("формат: (-)999.9");
inline const QString previous = QStringLiteral("Предыдущий");
inline const QString next = QStringLiteral("Следующий");
inline const QString defaultValue = QStringLiteral("Умолчание");
inline const QString readValue = QStringLiteral("Прочитать значение");
inline const QString writeValue = QStringLiteral("Записать значение");
inline const QString writeCheck = QStringLiteral("Контроль записи");
inline const QString messagesGroup = QStringLiteral("Сообщения");
inline const QString clockDesigned = QStringLiteral("ЧЧ:ММ:СС / дд.мм.гггг");
inline const QString clockFormat = QStringLiteral("HH:mm:ss / dd.MM.yyyy");
inline const QString linkSettingsChanged = QStringLiteral("Изменение настроек связи... ОК\r\n");
// After "Сравнить установки": the rows the device holds other values of, by name, with both values and units.
inline const QString deviceDifferences = QStringLiteral("Параметры, отличающиеся от устройства:\r\n");
inline const QString deviceDifference = QStringLiteral("  -%1: в устройстве %2, в таблице %3\r\n");
// "Сравнить с файлом…": the table against a .tcf file or a copy from the relay's history.
inline const QString commandCompareFile = QStringLiteral("Сравнить с файлом…");
inline const QString compareFileCaption = QStringLiteral("Сравнить с файлом");
inline const QString compareFileOpening = QStringLiteral("\r\nСравнение таблицы с файлом %1:\r\n");
inline const QString fileDifference = QStringLiteral("  -%1: в файле %2, в таблице %3\r\n");
inline const QString compareFileSame = QStringLiteral("     Отличий нет.\r\n");
inline const QString compareFileClosing = QStringLiteral("Сравнение с файлом завершено.\r\n");
// "Лист установок…": the table's settings sheet saved as PDF or HTML.
inline const QString commandSheet = QStringLiteral("Лист установок…");
inline const QString sheetPdfFilter = QStringLiteral("Документ PDF (*.pdf)");
inline const QString sheetHtmlFilter = QStringLiteral("Страница HTML (*.html)");
inline const QString sheetSaved = QStringLiteral("Лист установок сохранен '%1'");
inline const QString sheetFailed = QStringLiteral("Не удалось сохранить лист установок '%1'");

// Parameter table: column headings (column 8 is headed by the device's short name).
inline const QString columnName = QStringLiteral("Название");
inline const QString columnTag = QStringLiteral("###");
inline const QString columnValue = QStringLiteral("Значение");
inline const QString columnMin = QStringLiteral("Мин.");
inline const QString columnMax = QStringLiteral("Макс.");
inline const QString columnDefault = QStringLiteral("Умолч.");
inline const QString columnAddress = QStringLiteral("Адрес");

// Unsaved changes, asked before the window ends and before "Новый", "Открыть" and "Выбрать устройство".
inline const QString unsavedQuestion = QStringLiteral("Внимание! Текущие параметры не сохранены, сохранить их?");

// "Новый": the three "ОК" in its texts are Cyrillic.
inline const QString newTable = QStringLiteral("Создание нового файла...");
inline const QString newTableQuestion =
    QStringLiteral("Загрузить установки с устройства?\r\n\r\nДа - загрузить установки с устройства\r\n"
                   "Нет - загрузить заводские установки");
inline const QString newFromDevice = QStringLiteral(" ОК\r\n");
inline const QString newFactoryDefaults = QStringLiteral(" ОК\r\nЗагрузка заводских установок...");
inline const QString newFactoryDone = QStringLiteral(" ОК\r\n");

// Device transfers: the common opening steps and the log lines of every row.
inline const QString openFailed = QStringLiteral(" ОШИБКА\r\n");
inline const QString openDone = QStringLiteral(" OK\r\n");
inline const QString rs485Refused =
    QStringLiteral("     Драйвер порта не поддерживает режим RS-485, порт открыт без него.\r\n");
inline const QString deviceCheck = QStringLiteral("     Прибор... ");
inline const QString versionFailed = QStringLiteral(" ОШИБКА\r\n");
inline const QString deviceMismatchLog = QStringLiteral("ОШИБКА\r\n");
inline const QString deviceMismatch = QStringLiteral("Несоответствие устройства!");
// "%s v%d": the device's full name and the version read; then "  OK\r\n".
inline const QString deviceIdentity = QStringLiteral("%1 v%2");
inline const QString deviceDone = QStringLiteral("  OK\r\n");
// "  -Ошибка чтения (адрес - Hex: 0x%.2xh, Dec: %d)(код: %d)\r\n": register, register, result code.
inline const QString readError = QStringLiteral("  -Ошибка чтения (адрес - Hex: 0x%1h, Dec: %2)(код: %3)\r\n");
inline const QString writeError = QStringLiteral("  -Ошибка записи (адрес - Hex: 0x%1h, Dec: %2)(код: %3)\r\n");
inline const QString valueMismatch = QStringLiteral("  -Несоответствие параметра (адрес - Dec: %1)\r\n");

inline const QString readAllOpening = QStringLiteral("\r\nЧтение таблицы параметров:\r\n     Открытие порта...");
inline const QString writeAllOpening = QStringLiteral("\r\nЗапись таблицы параметров:\r\n     Открытие порта...");
inline const QString compareOpening =
    QStringLiteral("\r\nСравнение параметров таблицы и устройства:\r\n     Открытие порта...");
inline const QString readValueOpening = QStringLiteral("\r\nЧтение параметра:\r\n     Открытие порта...");
inline const QString writeValueOpening = QStringLiteral("\r\nЗапись параметра:\r\n     Открытие порта...");
inline const QString readAllClosing = QStringLiteral("Чтение таблицы завершено.\r\n");
inline const QString writeAllClosing = QStringLiteral("Запись таблицы завершена.\r\n");
inline const QString compareClosing = QStringLiteral("Сравнение таблицы завершено.\r\n");
inline const QString readValueClosing = QStringLiteral("Чтение параметра завершено.\r\n");
inline const QString writeValueClosing = QStringLiteral("Запись параметра завершена.\r\n");
inline const QString repeatTableRead = QStringLiteral("Во время чтения произошли ошибки. Повторить чтение?");
inline const QString repeatTableWrite = QStringLiteral("Во время записи произошли ошибки. Повторить запись?");
inline const QString repeatValueRead = QStringLiteral("Во время чтения произошла ошибка. Повторить чтение?");
inline const QString repeatValueWrite = QStringLiteral("Во время записи произошла ошибка. Повторить запись?");
inline const QString writeWarningCaption = QStringLiteral("Предупреждение");
inline const QString writeWarning = QStringLiteral(
    "ВНИМАНИЕ!!! Вы пытаетесь записать данные в устройство.\r\n\r\nНеверная запись или запись ошибочных "
    "значений может привести к\r\nповреждению программного обеспечения устройства.\r\n\r\nС пониманием "
    "возможных последствий хотите ли вы продолжить?");
// Values outside their limits (from a file or the device) are never written.
inline const QString outsideLimitsRefused =
    QStringLiteral("Значения, выходящие за допустимые пределы, выделены в таблице.\r\n"
                   "Запись в устройство невозможна, пока они не исправлены.");
// The value entry holds a text the editor rejected: the table keeps the value of before the edit.
inline const QString entryRefused =
    QStringLiteral("Значение в поле редактирования введено неверно или выходит за допустимые пределы.\r\n"
                   "Запись в устройство невозможна, пока оно не исправлено.");
// Closing the window while a write runs.
inline const QString stopWritingQuestion =
    QStringLiteral("Идёт запись в устройство. Прервать её?\r\n\r\n"
                   "Параметры, которые ещё не записаны, останутся в устройстве прежними.");
inline const QString writingStopped = QStringLiteral("Запись прервана: устройство записано не полностью.\r\n");

// The check read after a write.
inline const QString checkTableOpening = QStringLiteral("Контрольное чтение параметров:\r\nОткрытие порта...");
inline const QString checkValueOpening = QStringLiteral("Контрольное чтение параметра:\r\nОткрытие порта...");
inline const QString checkTableClosing = QStringLiteral("Контрольное чтение завершено.\r\n");
inline const QString checkValueClosing = readValueClosing;
inline const QString repeatCheckTable =
    QStringLiteral("Во время контрольного чтения произошли ошибки. Повторить чтение?");
inline const QString repeatCheckValue = repeatValueRead;

// "Проверить связь".
inline const QString linkCheckOpening = QStringLiteral("\r\nПроверка связи с устройством:\r\n");
inline const QString linkCheckPort = QStringLiteral("          Порт... ");
inline const QString linkCheckLink = QStringLiteral("          Связь... ");
inline const QString linkCheckDevice = QStringLiteral("          Прибор... ");
inline const QString linkCheckFailed = QStringLiteral("ОШИБКА\r\n");
inline const QString linkCheckDone = QStringLiteral("OK\r\n");
inline const QString noLink = QStringLiteral("Ошибка! связь с прибором отсутствует.");

// Configuration files.
inline const QString fileFilter = QStringLiteral("Файлы TCF (*.tcf)");
inline const QString fileExtension = QStringLiteral("tcf");
inline const QString saving = QStringLiteral("Сохранение файла...");
inline const QString fileFailed = QStringLiteral(" ОШИБКА\r\n");
inline const QString fileDone = QStringLiteral(" OK\r\n");
inline const QString saveFailed = QStringLiteral("Произошла ошибка во время сохранения файла '%1'");
inline const QString saved = QStringLiteral("Файл сохранен '%1'");
inline const QString opening = QStringLiteral("Открытие файла...");
// "Файл предназначен для устройства:\r\n%s версия прошивки %d\r\n...": the name and version in the file.
inline const QString otherDeviceFile = QStringLiteral(
    "Файл предназначен для устройства:\r\n%1 версия прошивки %2\r\nи не может быть загружен для выбранного устройства.");
inline const QString loadFailed = QStringLiteral("Не удалось загрузить файл %1");

// About box.
inline const QString aboutCaption = commandAbout;
inline const QString aboutVersion = QStringLiteral("Конфигуратор, версия 1.6a");
inline const QString makerWebAddress = QStringLiteral("http://www.tarvesk.ru");

// Communication settings dialog (dialog 136).
inline const QString portLabel = QStringLiteral("COM-порт:");
// The last entry of the port list: a gateway address typed into the box below it; the line lists are not
// used for it.
inline const QString networkPort = QStringLiteral("Сетевой порт…");
// Off by default: for on-board UARTs whose RS-485 transceiver follows RTS.
inline const QString rs485Mode = QStringLiteral("Режим RS-485 (RTS при передаче)");
// Fills in the port, line settings, address and RS-485 mode the panel has stored; stores nothing itself.
inline const QString asPanel = QStringLiteral("Как в панели");
inline const QString panelStoredNothing = QStringLiteral("Панель ещё не сохранила настроек связи.");
inline const QString panelPortMissing =
    QStringLiteral("Порт панели %1 сейчас не найден.\r\nВыберите порт в списке.");
inline const QString gatewayHint = QStringLiteral("rtu+tcp://адрес:порт или tcp://адрес:порт");
inline const QString networkNote =
    QStringLiteral("Для сетевого порта скорость, биты данных, четность и стоповые биты не используются.");
inline const QString speedLabel = QStringLiteral("Скорость (бит/с):");
inline const QString dataBitsLabel = QStringLiteral("Биты данных:");
inline const QString parityLabel = QStringLiteral("Четность:");
inline const QString stopBitsLabel = QStringLiteral("Стоповые биты:");
inline const QString writeTimeoutLabel = QStringLiteral("Таймаут записи (мс):");
inline const QString readTimeoutLabel = QStringLiteral("Таймаут чтения (мс):");
inline const QString addressLabel = QStringLiteral("Адрес устройства:");
inline const QString speeds[] = {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                                 QStringLiteral("19200")};
inline const QString dataBits[] = {QStringLiteral("8")};
inline const QString parities[] = {QStringLiteral("Нет"), QStringLiteral("Нечет"), QStringLiteral("Чет")};
inline const QString stopBits[] = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
inline const QString settingsRefused =
    QStringLiteral("Ошибка одного из введенных параметров.\r\nПроверте правильность введенных данных.");
inline const QString settingsOk = MessageBoxText::buttonOk;
inline const QString settingsCancel = MessageBoxText::buttonCancel;

// The settings sheet (a printable HTML page) and the comparison of two value sets.
inline const QString sheetTitle = QStringLiteral("Лист установок");
inline const QString sheetModel = QStringLiteral("Устройство");
inline const QString sheetFirmware = QStringLiteral("Версия прошивки");
inline const QString sheetFile = QStringLiteral("Файл");
inline const QString sheetPort = QStringLiteral("Порт");
inline const QString sheetAddress = QStringLiteral("Адрес устройства");
inline const QString sheetDate = QStringLiteral("Дата");
inline const QString sheetHeadings[] = {QStringLiteral("№"),     QStringLiteral("Адрес"), QStringLiteral("Название"),
                                        QStringLiteral("Значение"), QStringLiteral("Ед."),  QStringLiteral("Мин."),
                                        QStringLiteral("Макс."), QStringLiteral("Умолч."), QString()};
// Where a value is not known (a row that could not be read).
inline const QString sheetNoValue = QStringLiteral("—");
inline const QString sheetLegend = QStringLiteral("%1 — значение отличается от заводского.");

// The history of device commands: what each stamped copy says it was and how it ended.
inline const QString snapshotReadAll = QStringLiteral("чтение таблицы");
inline const QString snapshotWriteAll = QStringLiteral("запись таблицы");
inline const QString snapshotCompare = QStringLiteral("сравнение");
inline const QString snapshotReadValue = QStringLiteral("чтение параметра");
inline const QString snapshotWriteValue = QStringLiteral("запись параметра");
inline const QString snapshotDone = QStringLiteral("выполнено");
inline const QString snapshotVerified = QStringLiteral("выполнено, проверено контрольным чтением");
inline const QString snapshotErrors = QStringLiteral("выполнено с ошибками");
inline const QString snapshotDiffers = QStringLiteral("обнаружены несоответствия");
inline const QString snapshotStopped = QStringLiteral("прервано");
inline const QString snapshotNotReached = QStringLiteral("нет связи с устройством");
inline const QString snapshotFailed = QStringLiteral("Не удалось сохранить копию установок в папке %1\r\n");

} // namespace ConfiguratorText
