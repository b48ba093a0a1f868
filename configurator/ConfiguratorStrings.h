/*
 * Holds the Russian texts as inline constants, so the sources that include the header share one
 * object for each text. Most are shown as they stand; captionFormat and clockFormat are patterns
 * that the main window fills in. The arrays for speed, data bits, parity and stop bits carry more
 * than text: the link settings keep an entry's position, so the order is part of the stored data.
 */
#pragma once
// Every text that the configurator shows, in one place: windows, message boxes and the tests use these
// constants.

#include "MessageBoxStrings.h"

#include <QString>

namespace ConfiguratorText {

// Serves both as the first part of the main window's caption and as the caption of the box that
// refuses link settings.
inline const QString programCaption = QStringLiteral("Конфигуратор");

// Device libraries (binding and version choice); each box ends the program.
inline const QString libraryNotLoaded =
    QStringLiteral("Невозможно найти или загрузить библиотеку устройства\r\nПриложение будет закрыто.");
inline const QString librarySymbolMissing =
    QStringLiteral("Ошибка загрузки библиотеки устройства\r\nПриложение будет закрыто.");
inline const QString deviceNotFound = QStringLiteral("Устройство не найдено. Программа будет закрыта.");

// Device selection dialog.
inline const QString selectionGroup = QStringLiteral("Выбор устройства");
inline const QString deviceLabel = QStringLiteral("Название устройства:");
inline const QString versionLabel = QStringLiteral("Версия:");
inline const QString connectionGroup = QStringLiteral("Настройки подключения");
inline const QString online = QStringLiteral("В режиме онлайн");
inline const QString offline = QStringLiteral("В режиме оффлайн");
// Inside CconfiguratorDlg this needs its namespace written out, because the member function
// linkSettings() hides it there; the same goes for writeCheck.
inline const QString linkSettings = QStringLiteral("Настройки связи");
// The <a> element has no href, so the text itself names no target for the link.
inline const QString onlineWarning =
    QStringLiteral("ВНИМАНИЕ! В режиме онлайн устройство должно быть подключено к "
                   "компьютеру и установлены необходимые <a>настройки связи.</a>");
inline const QString helpLink = QStringLiteral("Для запуска справки нажмите <a>здесь.</a>");
// Written with the Cyrillic letters О and К, which look like the Latin ones but do not compare
// equal to them.
inline const QString okCyrillic = QStringLiteral("ОК");
// Has to be written ConfiguratorText::exit even under a using directive, since the C library's
// exit() makes the bare name ambiguous.
inline const QString exit = QStringLiteral("Выход");

// Splash window.
inline const QString readingDevice = QStringLiteral("Чтение параметров устройства...");
// Ends in a blank because fillPorts() appends the port's name directly.
inline const QString scanningPorts = QStringLiteral("Сканирование COM-портов... ");

// Main window: caption "%s - %s v%d - %s" with the program, the device, its version and the mode.
inline const QString captionFormat = QStringLiteral("%1 - %2 v%3 - %4");
// The two mode words fill the last place of captionFormat; the longer online and offline texts
// above are separate constants.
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
// Stands in the clock label until the first showClock(). It has the same shape as clockFormat, so
// change both together.
inline const QString clockDesigned = QStringLiteral("ЧЧ:ММ:СС / дд.мм.гггг");
// Case matters here: MM is the month and mm the minutes, and HH counts from 00 to 23, so two in
// the afternoon shows as 14.
inline const QString clockFormat = QStringLiteral("HH:mm:ss / dd.MM.yyyy");
// Brings its own line end, since the log inserts it as it is; without one, two changes in a row
// would run into one line.
inline const QString linkSettingsChanged = QStringLiteral("Изменение настроек связи... ОК\r\n");

// About box.
inline const QString aboutCaption = commandAbout;
inline const QString aboutVersion = QStringLiteral("Конфигуратор, версия 1.6a");
inline const QString makerWebAddress = QStringLiteral("http://www.tarvesk.ru");

// Communication settings dialog (dialog 136).
inline const QString portLabel = QStringLiteral("COM-порт:");
inline const QString speedLabel = QStringLiteral("Скорость (бит/с):");
inline const QString dataBitsLabel = QStringLiteral("Биты данных:");
inline const QString parityLabel = QStringLiteral("Четность:");
inline const QString stopBitsLabel = QStringLiteral("Стоповые биты:");
inline const QString writeTimeoutLabel = QStringLiteral("Таймаут записи (мс):");
inline const QString readTimeoutLabel = QStringLiteral("Таймаут чтения (мс):");
inline const QString addressLabel = QStringLiteral("Адрес устройства:");
// The stored speed is a position, 2 for "9600", so an entry put in anywhere but at the end changes
// what stored settings mean. The dialog names the entries one by one and needs the new one too.
inline const QString speeds[] = {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                                 QStringLiteral("19200")};
// With a single entry, 0 is the only position that selects something.
inline const QString dataBits[] = {QStringLiteral("8")};
inline const QString parities[] = {QStringLiteral("Нет"), QStringLiteral("Нечет"), QStringLiteral("Чет")};
// Positions again, not counts: one stop bit is stored as 0 and two as 2.
inline const QString stopBits[] = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
// One text for each refusal: a list without a choice, a box without a number, or a zero. It does
// not say which field was meant.
inline const QString settingsRefused =
    QStringLiteral("Ошибка одного из введенных параметров.\r\nПроверте правильность введенных данных.");
// Taken from the message boxes' texts, so the buttons read the same in both places and change
// together.
inline const QString settingsOk = MessageBoxText::buttonOk;
inline const QString settingsCancel = MessageBoxText::buttonCancel;

} // namespace ConfiguratorText
