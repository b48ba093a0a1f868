/*
 * Defines the panel's texts as inline constants, so the whole program shares one object per text,
 * and a small helper that fills number patterns. Texts with gaps come in four notations that do
 * not mix: printf patterns (%d, %.1f, %s), Qt's %1 for QString::arg, {n} in the journal report,
 * and date-time patterns such as HH:mm:ss. A plain % is ordinary text except in a printf pattern,
 * where it is doubled. Some constants are put together at start-up from others, so a constant has
 * to stay below the ones it is built from.
 */
#pragma once
// Every text that CPL_VKP417_Lift shows, in one place: windows, message boxes and questions use these
// constants, and so do the tests that answer them.

#include "MessageBoxStrings.h"

#include <QString>

namespace PanelText {

// Program title (string 57344): caption of the start-up boxes.
inline const QString programTitle = QStringLiteral("CPL_VKP417_Lift");
// Standard error, when the program starts without a display.
inline const QString noDisplay =
    QStringLiteral("CPL_VKP417_Lift: нет доступа к графическому экрану (DISPLAY); панель работает только на рабочем столе.");

// Command line.
inline const QString switchCopy = QStringLiteral("-copy");
inline const QString switchDebug = QStringLiteral("-debug");
// The switches are spelled out again inside this text, so renaming switchCopy or switchDebug means
// editing the lines here as well. The neighbouring literals are joined by the compiler into one
// string.
inline const QString usage = QStringLiteral("Использование:\r\n"
                                            "     cpl_vkp417_lift.exe [-комманда]\r\n\r\n"
                                            "Комманды:\r\n"
                                            "     -copy : позволяет запускать несколько копий программы;\r\n"
                                            "     -debug : активировать режим отладки;\r\n");

// Start-up refusals and warnings.
inline const QString errorCaption = QStringLiteral("Ошибка");
// The refusal that the -copy switch exists to lift: according to the usage text, that switch
// allows several copies to run at once.
inline const QString secondCopy = QStringLiteral("Обнаружен запуск второй копии. Запуск невозможен.");
// Takes four whole numbers: the two of the current resolution first, then the two of the required
// one. With 800, 600, 1024, 768 the text reads (800 x 600) and then (1024 x 768). Swapping the
// pairs still compiles and formats, but tells the user the opposite.
inline const QString screenQuestionFormat =
    QStringLiteral("Внимание: текущее разрешение экрана (%d x %d).\r\n\nДля комфортной работы необходимо "
                   "разрешение (%d x %d).\r\n\nВы всеравно хотите запустить программу?");
inline const QString settingsFolderFailed = QStringLiteral("Невозможно создать каталог настроек ВКП-417");
inline const QString archiveFolderFailed = QStringLiteral("Невозможно создать каталог базы данных ВКП-417");
inline const QString autostartNoAccess = QStringLiteral(
    "Нет доступа к реестру Windows. Убедитесь что ваша учетная запись обладает данными правами.");
// Differs from autostartNoAccess in the step that failed: that one speaks of missing rights to the
// registry, this one of an entry that could not be stored.
inline const QString autostartNotSaved = QStringLiteral(
    "Невозможно сохранить запись в реестре. Автоматический запуск программы при старте Windows невозможен.");

// Splash window (dialog 131, string 132).
inline const QString splashTitle = QStringLiteral("Приветствие");

// Captions of the standard buttons of message boxes and questions.
inline const QString buttonYes = MessageBoxText::buttonYes;
// The captions are taken from MessageBoxText instead of being typed again, so a wording is changed
// there and code that looks for a button by its caption finds the same text through either name.
inline const QString buttonNo = MessageBoxText::buttonNo;
inline const QString buttonOk = MessageBoxText::buttonOk;
inline const QString buttonCancel = MessageBoxText::buttonCancel;

// Password dialog (dialog 130).
inline const QString passwordCaption = QStringLiteral("Ввод пароля");
inline const QString passwordPromptEntry = QStringLiteral("Введите пароль:");
// The two leading spaces bring this prompt to 15 characters, the length of passwordPromptEntry, so
// either text takes up about the same room in front of the input field.
inline const QString passwordPromptNew = QStringLiteral("  Новый пароль:");
inline const QString passwordRepeat = QStringLiteral("Повторите:");
inline const QString passwordShowPlain = QStringLiteral("Отображать пароль при вводе");
inline const QString passwordAccept = QStringLiteral("Ввод");
// Built from buttonCancel, so it has to stay below it; a new wording of the standard button
// reaches the password dialog by itself.
inline const QString passwordCancel = buttonCancel;
// The minimum of 8 is part of the sentence and has no placeholder. If the length check changes,
// this text has to change with it, or the user is told a wrong limit.
inline const QString passwordTooShort = QStringLiteral("Длина пароля должна составлять не менее 8 символов");
inline const QString passwordMismatch = QStringLiteral("Ошибка при вводе пароля.");

// Main window (dialog 102).
inline const QString mainCaption = QStringLiteral("Панель Управления ВКП-417-01");
inline const QString buttonAbout = QStringLiteral("О Программе...");
inline const QString buttonExit = QStringLiteral("Выход");

// About box (dialog 100).
inline const QString aboutCaption = QStringLiteral("О Программе CPL_VKP417");
inline const QString aboutProduct = QStringLiteral("Панель управления ВКП-417-01 Лифт");
// A finished text without a placeholder: the version number is raised by editing it here.
inline const QString aboutVersion = QStringLiteral("Версия программы 1.6");
// Two whole numbers, filled by format(): with 1 and 6 it gives "Версия прошивки 1 - 6".
inline const QString aboutFirmwareFormat = QStringLiteral("Версия прошивки %d - %d");
inline const QString aboutVisitSite = QStringLiteral("Посетите наш сайт");
inline const QString aboutSystemInfo = QStringLiteral("Системная Инф.");

// Texts the display widgets draw themselves: the heating chart's level lines.
inline const QString chartFullLabel = QStringLiteral("100%");
// Finished text, so the percent sign stands alone. It must not be passed through format(), where a
// single % starts a conversion; compare heatingFormat, which doubles it.
inline const QString chartRow66Label = QStringLiteral("66%");

// The maker's web address, shown in the about box and in the unknown-device message.
inline const QString makerWebAddress = QStringLiteral("http://www.tarvesk.ru");

// Measurement archive
inline const QString archiveCreateFailed = QStringLiteral(
    "Критическая ошибка, невозможно создать временный файл базы данных. Необходимо перезапустить программу.");
inline const QString archiveSaveFailed = QStringLiteral(
    "Критическая ошибка, невозможно сохранить временный файл базы данных. Необходимо перезапустить программу.");
// A record that could not be written (a full disk); told once per recording, %1 the system's reason.
inline const QString archiveRecordsDropped = QStringLiteral(
    "Не удалось записать измерения в файл базы данных: %1. Записи будут пропущены, пока запись не станет "
    "снова возможной.");

// Fills the "%d" places of a format above, in order.
template <typename... Ints> QString format(const QString& pattern, Ints... values) {
    // Each value is cast to int to match %d, which lets enumerations and narrow or unsigned
    // integers be passed as they are. It also means that a fraction is cut off, and that a pattern
    // with %f or %s must not come here: it would read an argument of the wrong type. The number of
    // values has to equal the number of placeholders, as the compiler does not check it. asprintf
    // reads its pattern as UTF-8, hence toUtf8(); the temporary byte array lives until the call
    // has returned.
    return QString::asprintf(pattern.toUtf8().constData(), static_cast<int>(values)...);
}

// Connection, identification and the live values of the main window.
inline const QString connectButton = QStringLiteral("Подключиться");
inline const QString disconnectButton = QStringLiteral("Отключиться");
inline const QString stateDisconnected = QStringLiteral("Отключен");
inline const QString stateConnected = QStringLiteral("Подключен");
inline const QString stateWaiting = QStringLiteral("Ожидание");
inline const QString lineSpeed9600 = QStringLiteral("9600 бит/с");
// Ready texts with the unit for the two entries of settingsSpeeds. A further speed in that list
// needs a text here too.
inline const QString lineSpeed19200 = QStringLiteral("19200 бит/с");
// The spaces belong to the separator, so the parts of a title are joined without adding more.
inline const QString titleSeparator = QStringLiteral(" - ");
inline const QString titleDeviceFormat = QStringLiteral("устройство ВКП-417-01 v.%d");
inline const QString deviceErrorCaption = QStringLiteral("Ошибка устройства");
inline const QString noDeviceLink = QStringLiteral("Нет связи с устройством. Подключение невозможно.");
// Takes three whole numbers: the version that was found, then the first and last version of the
// accepted range. With 9, 1 and 5 it shows (v.9) and then (v.1 - v.5). The text stops after an
// opening quote, because the web address is not a placeholder: makerWebAddress and then
// unknownDeviceEnd have to be appended to complete the sentence.
inline const QString unknownDeviceFormat = QStringLiteral(
    "ВНИМАНИЕ! Панель управления ВКП-417-01 не может определить подключенное устройство (v.%d)\r\n\r\n"
    "Убедитесь что подключенное устройство 'ВКП-417-01'(v.%d - v.%d)\r\n\r\n"
    "Для загрузки последней версии программы посетите сайт '");
// Closes the quote that unknownDeviceFormat leaves open in front of the web address.
inline const QString unknownDeviceEnd = QStringLiteral("'.");
inline const QString pollThreadFailed = QStringLiteral("Необратимое исключение. Программа будет закрыта.");
// A Qt date-time pattern, not a printf one. The quoted parts are copied as they stand, so 5 hours,
// 7 minutes and 9 seconds give "05 : 07 : 09", the same layout as initialConnectionTime. HH is an
// hour of the day, 00 to 23, so a time formatted with it cannot show 24 hours or more.
inline const QString connectionClockFormat = QStringLiteral("HH' : 'mm' : 'ss");

inline const QString sensorShorted = QStringLiteral("К.З.");
inline const QString sensorBroken = QStringLiteral("Обрыв");
inline const QString sensorOff = QStringLiteral("Откл.");
inline const QString temperatureFormat = QStringLiteral("%d *C");
// The doubled percent sign yields one in the result: format(heatingFormat, 45) gives "45%".
inline const QString heatingFormat = QStringLiteral("%d%%");
// Needs a double, so this pattern and the others with %f go straight to QString::asprintf;
// format() would cast the value to int first. 12.34 becomes "12.3 А".
inline const QString currentFormat = QStringLiteral("%.1f А");
inline const QString voltageFormat = QStringLiteral("%d В");
inline const QString secondsFormat = QStringLiteral("%d сек");
inline const QString frequencyFormat = QStringLiteral("%.1f Гц");
inline const QString insulationFormat = QStringLiteral("%.1f МОм");
inline const QString noValue = QStringLiteral("Нет");
// This text and the zero texts after it, up to zeroHeating, repeat what the matching formats above
// give for zero: currentFormat with 0.0 also yields "0.0 А", secondsFormat with 0 yields "0 сек".
// A new unit or number of decimals therefore has to be entered in both places, or a value would
// change its look when it drops to zero.
inline const QString zeroCurrent = QStringLiteral("0.0 А");
inline const QString zeroSeconds = QStringLiteral("0 сек");
inline const QString zeroVoltage = QStringLiteral("0 В");
inline const QString zeroTemperature = QStringLiteral("0 *C");
inline const QString zeroFrequency = QStringLiteral("0.0 Гц");
inline const QString zeroInsulation = QStringLiteral("0.0 МОм");
inline const QString zeroHeating = QStringLiteral("0%");
// Carries neither unit nor decimals, unlike the results of the power formats further down, so the
// one text fits a selector whichever of its quantities is chosen.
inline const QString zeroPower = QStringLiteral("0");

// A number followed by its unit. In QString::asprintf %s stands for a UTF-8 char pointer, so a
// unit held in a QString is passed as toUtf8().constData(), not as the QString itself. 12.5 with
// the unit А gives "12.5 А".
inline const QString alarmValueScaledFormat = QStringLiteral("%.1f %s");
// The counterpart for values without decimals: the number must be passed as an int here and as a
// double to alarmValueScaledFormat. Exchanging the two patterns without changing the argument
// reads the wrong type.
inline const QString alarmValueWholeFormat = QStringLiteral("%d %s");
inline const QString alarmValueFailed = QStringLiteral("err");
// A Qt date-time pattern for toString(), although its name ends like those of the printf patterns
// around it.
inline const QString alarmTimeFormat = QStringLiteral("HH:mm:ss");

// Relay commands.
inline const QString alarmResetFailed = QStringLiteral(
    "Ошибка сброса ошибок.\r\nВозможные причины: произошла ошибка во время записи \r\nили устройство не "
    "поддерживает данную функцию");
inline const QString restartCaption = QStringLiteral("ВНИМАНИЕ");
inline const QString restartQuestion = QStringLiteral(
    "Будет выполнен перезапуск устройства.\r\nЕсли двигатель был включен, произойдет его отключение.\r\n"
    "С пониманием всего этого Вы хотите продолжить ?");
// The bare name of a program, with no folder and no file extension; it is not a text to translate.
inline const QString configuratorProgram = QStringLiteral("configurator");
// Alarm journal
// The report's and the journal button's title (button 1104, placeholder 1 of the report).
inline const QString journalTitle = QStringLiteral("Журнал аварий ВКП");
inline const QString journalDeviceName = QStringLiteral("ВКП-417-01 (лифт)");
// The precision in %.2d pads with zeros to two digits, while the hours keep their natural length:
// 5 and 7 give "5 ч : 07 м", and 1234 hours stay 1234. Both values are whole, so format() can fill
// it.
inline const QString journalDurationFormat = QStringLiteral("%d ч : %.2d м");
inline const QString journalDecimalValueFormat = QStringLiteral("%.1f %s");
inline const QString journalWholeValueFormat = QStringLiteral("%d %s");
// Two numbers of at least two digits and one of at least four: 5, 3 and 2024 give "05.03.2024".
// The precision pads short numbers but does not cut long ones, so a year has to be passed in full.
inline const QString journalDateFormat = QStringLiteral("%.2d.%.2d.%.4d");
inline const QString journalTimeFormat = QStringLiteral("%.2d:%.2d:%.2d");

// The report file: the save dialog and the questions around it.
inline const QString journalFileName = QStringLiteral("event_vkp");
// Holds no dot, so joining it to journalFileName by hand takes one in between: event_vkp.html. It
// has to agree with the mask in journalFileFilter.
inline const QString journalFileSuffix = QStringLiteral("html");
// Qt's filter notation: the words are shown to the user, while the mask in the parentheses selects
// the files. The parentheses and the mask have to survive any rewording.
inline const QString journalFileFilter = QStringLiteral("Файл формата HTML (*.html)");
inline const QString journalSaveCaption = QStringLiteral("Сохранить как");
inline const QString journalSaveFolderLabel = QStringLiteral("Папка:");
inline const QString journalSaveNameLabel = QStringLiteral("Имя файла:");
inline const QString journalSaveTypeLabel = QStringLiteral("Тип файла:");
inline const QString journalSaveButton = QStringLiteral("Сохранить");
inline const QString journalOverwriteCaption = QStringLiteral("Подтвердить сохранение в виде");
// %1 is a place for QString::arg. format() cannot fill it, since printf would read the 1 as a
// field width.
inline const QString journalOverwriteQuestion = QStringLiteral("%1 уже существует.\r\nЗаменить его?");
inline const QString journalSavedQuestion =
    QStringLiteral("Журнал аварий ВКП-417-01 сохранен в:\r\n%1\r\n\r\nОткрыть его для просмотра?");
// Takes the path as %1 and a further text as %2. Both belong in one call, arg(path, text): with
// two calls in a row, a path that itself contains "%2" would have that part replaced by the second
// text as well.
inline const QString journalNotSaved =
    QStringLiteral("Невозможно сохранить журнал аварий ВКП-417-01 в:\r\n%1\r\n\r\n%2");

// Identification of the relay before a read-out on a link of its own.

// The report's template, CR LF after every line; {n} marks the place of the report's value n.
inline const QString journalReportTemplate =
    QStringLiteral("<html>\r\n"
                   "<head>\r\n"
                   "    <title>{1}</title>\r\n"
                   "</head>\r\n"
                   "<body bgcolor=\"#000080\" text=\"#FFFFFF\" link=\"#C1E0FF\" vlink=\"#C1E0FF\" alink=\"#F0FBFF\" "
                   "style=\"font-family: Arial\">\r\n"
                   "<p><u><strong><big><big>{1}</big></big></strong></u><br>Сгенерирован {2} в {3}</p>\r\n"
                   "<p>\r\n"
                   "    Название устройства: {4} <br>\r\n"
                   "    Версия прошивки: {5} <br>\r\n"
                   "    Сетевой адрес: {6} <br>\r\n"
                   "    Общее время работы (часы): {7} <br>\r\n"
                   "</p>\r\n"
                   "\r\n"
                   "<table border=\"0\" width=\"100%\">\r\n"
                   " <tr>\r\n"
                   "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>#</font></strong></td>\r\n"
                   "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF></font></strong></td>\r\n"
                   "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>Наименование аварии"
                   "</font></strong></td>\r\n"
                   "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF></font></strong></td>\r\n"
                   "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>Время аварии"
                   "</font></strong></td>\r\n"
                   "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF></font></strong></td>\r\n"
                   "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>Значение"
                   "</font></strong></td>\r\n"
                   "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF></font></strong></td>\r\n"
                   "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>Код</font></strong></td> \r\n"
                   " </tr>\r\n"
                   "{8}\r\n"
                   "</table>\r\n"
                   "<p>Время аварии - измеряется от момента включения ВКП и до момента возникновения аварии.</p>\r\n"
                   "<p>Аварии отсортированы с низу вверх по методу стека (т.е. последняя авария находится сверху)."
                   "</p>\r\n"
                   "<p>Этот отчет сгенерирован <a href=\"") +
    makerWebAddress +
    QStringLiteral("\"><strong>Tarvesk</strong></a>&nbsp;&nbsp;\r\n"
                   "<a href=\"") +
    makerWebAddress +
    QStringLiteral("\"><strong>CPL_VKP-417</strong></a></p>\r\n"
                   "\r\n"
                   "</body>\r\n"
                   "</html>\r\n");

// One row of the report's table: the row's frame and the frame of each of its cells.
inline const QString journalRowOpen = QStringLiteral("\r\n<tr>");
// With journalRowOpen it frames one row; the finished rows go to {8} of the report template,
// between the heading row and the end of the table. The template also holds a plain width="100%",
// so its {n} places are filled by text replacement and not by a printf call.
inline const QString journalRowClose = QStringLiteral("\r\n</tr>");
// The heading row of the template has nine cells, four of them empty ones between the titled ones.
// A row needs nine cells in the same order, or its values slip under the wrong headings. The text
// put between this and journalCellClose becomes HTML, so <, > and & in it have to be escaped
// first.
inline const QString journalCellOpen =
    QStringLiteral("\r\n<td valign=\"middle\" align=\"left\" bgcolor=\"#8080FF\">&nbsp;<font color=#FFFFFF>");
// Closes the tags in the reverse order of journalCellOpen, font before td, and adds the space on
// the right that matches the one on the left.
inline const QString journalCellClose = QStringLiteral("</font>&nbsp;</td>");

// Archive browser
inline const QString browserCaption = QStringLiteral("База данных ВКП-417-01");
inline const QString browserLoadedCaption = QStringLiteral("База данных");
inline const QString browserColumnName = QStringLiteral("Название");
inline const QString browserColumnDate = QStringLiteral("Дата");
inline const QString browserColumnTime = QStringLiteral("Время");
// Has the same layout as journalDateFormat but is a constant of its own, so a change to the
// journal's dates does not reach the browser.
inline const QString browserDateFormat = QStringLiteral("%.2d.%.2d.%.4d");
inline const QString browserTimeFormat = QStringLiteral("%.2d:%.2d:%.2d");
inline const QString browserRefresh = QStringLiteral("Обновить");
inline const QString browserDelete = QStringLiteral("Удалить");
inline const QString browserDeleteAll = QStringLiteral("Удалить все");
inline const QString browserRecord = QStringLiteral("Запись");
inline const QString browserPause = QStringLiteral("Пауза");
inline const QString browserStop = QStringLiteral("Стоп");
// The interval is given in seconds here, whereas the poll interval in the settings window is
// labelled in milliseconds.
inline const QString browserIntervalLabel = QStringLiteral("Интервал записи, сек");
inline const QString browserAutoRecord = QStringLiteral("автозапись при запуске");
inline const QString browserSave = QStringLiteral("Сохранить");
inline const QString browserClose = QStringLiteral("Закрыть");
inline const QString browserGraphChoice = QStringLiteral("Выбор графических данных:");
inline const QString browserMaximum = QStringLiteral("Макс:");
inline const QString browserColour = QStringLiteral("Цвет:");
inline const QString browserNoGraph = QStringLiteral("Нет");
// Three texts joined by commas. Each %s needs a UTF-8 char pointer, and the byte arrays behind the
// pointers have to live until the call returns. format() is no use here: its cast from a pointer
// to int does not compile.
inline const QString browserMeasurementFormat = QStringLiteral("%s, %s, %s");
// The * takes the precision from an int passed before the double, and %g counts significant digits
// and drops trailing zeros. Precision 4 with 12.50 gives "12.5"; with 123456 it gives "1.235e+05",
// so a large maximum needs a precision of at least its number of whole digits to stay in plain
// notation.
inline const QString browserMaximumFormat = QStringLiteral("%.*g");
inline const QString browserHistoryGroup = QStringLiteral("История аварий");
inline const QString browserHistoryNumber = QStringLiteral("№");
inline const QString browserHistoryName = QStringLiteral("Наименование");
// The heading itself, shown as it stands; the signs are not a pattern to be filled.
// alarmColumnCode of the main window has the same text.
inline const QString browserHistoryCode = QStringLiteral("###");
inline const QString browserHistoryTime = QStringLiteral("Время");

// Tips of the browser's icon buttons (strings 133 to 143).
inline const QString tipInformationCursor = QStringLiteral("Информационный курсор");
inline const QString tipScrollLeft = QStringLiteral("Прогрутить график влево");
inline const QString tipScrollRight = QStringLiteral("Прокрутить график вправо");
inline const QString tipWholeDay = QStringLiteral("График целиком");
inline const QString tipZoom = QStringLiteral("Увеличить / Уменьшить");
inline const QString tipRecord = QStringLiteral("Возобновить запись данных");
inline const QString tipPause = QStringLiteral("Приостановить запись данных");
inline const QString tipStop = QStringLiteral("Остановить запись данных");
inline const QString tipZoomSelection = QStringLiteral("Увеличить / Уменьшить выделенный участок");

// The archive folder's questions and messages.
inline const QString archiveFileDamagedQuestion = QStringLiteral("Файл \"%1\" поврежден. Удалить?");
// %1, the file name, is filled with QString::arg, like the other questions about a file in this
// group except deleteFileQuestion, which is a printf pattern.
inline const QString archiveFileVersionQuestion =
    QStringLiteral("Файл \"%1\" несоответствует текущей версии программы. Удалить?");
// The statement without the offer to delete; archiveFileDamagedQuestion is the same sentence
// followed by the question.
inline const QString archiveFileDamaged = QStringLiteral("Файл \"%1\" поврежден.");
inline const QString deleteFileCaption = QStringLiteral("Удаление базы данных");
// A printf pattern with two texts, first the file name and then the day of the recording. Both are
// passed as UTF-8 char pointers; QString::arg would find no place to fill in it.
inline const QString deleteFileQuestion =
    QStringLiteral("Вы действительно хотите удалить файл \"%s\" за %s\r\nПосле удаления данные будут навсегда "
                   "утеряны. Действительно удалить?");
inline const QString deleteAllCaption = QStringLiteral("Внимание");
inline const QString deleteAllQuestion =
    QStringLiteral("Вы пытаетесь удалить ВСЕ хранилище базы данных.\r\nПосле удаления данные будут навсегда "
                   "утеряны. Действительно удалить?");
inline const QString deleteFailedCaption = QStringLiteral("Ошибка удаления");
// Ends with a space and has no placeholder: the file name is appended to it.
inline const QString deleteFailed = QStringLiteral("Немогу удалить файл ");
inline const QString browserSettingsNotSaved = QStringLiteral("Неудалося сохранить изменения.");
// Another archive folder beside the panel's own, the recording in progress, the motor's starts.
inline const QString browserFolderLabel = QStringLiteral("Папка:");
inline const QString browserOtherFolder = QStringLiteral("Другая папка…");
inline const QString browserOwnFolder = QStringLiteral("Папка панели");
inline const QString browserFolderDialogCaption = QStringLiteral("Папка архива");
inline const QString browserNoFolder = QStringLiteral("Папка \"%1\" не найдена.");
// Has no space in front, so the code that puts it behind a name has to add one.
inline const QString browserRecordingMark = QStringLiteral("(идёт запись)");
inline const QString browserRecordingNotDeleted =
    QStringLiteral("Файл \"%1\" еще записывается, его нельзя удалить.");
// Unlike browserRecordingNotDeleted, this is for a list entry that has gone out of date: the
// recording ended and its file now bears the date, so the old name no longer leads to it.
inline const QString browserRecordingFinished =
    QStringLiteral("Запись \"%1\" уже закончена, ее файл сохранен под датой записи. Список обновлен.");
inline const QString browserStartsGroup = QStringLiteral("Пуски");

// The graph's time labels and its information cursor.
inline const QString graphHoursLabelFormat = QStringLiteral("%.2d:%.2dчас");
// The digits look the same as with graphHoursLabelFormat: 5 and 30 give "05:30час" there and
// "05:30мин" here. The unit alone tells the reader which scale the graph is on, so the pattern has
// to be chosen together with the numbers.
inline const QString graphMinutesLabelFormat = QStringLiteral("%.2d:%.2dмин");
// Two decimals, so that a small value keeps its detail: 0.256 reads "0.26" here and "0.3" with
// graphValueFormat. The limit between the two is not part of the texts.
inline const QString graphSmallValueFormat = QStringLiteral("%.2f");
inline const QString graphValueFormat = QStringLiteral("%.1f");
// The graph's two markers: their times, Δt, and each shown graph's values at them and between them.
inline const QString markerTimeA = QStringLiteral("A: ");
// The leading spaces separate the parts, which are simply strung together: markerTimeA, a time,
// this text, a time, markerSpan, the difference. markerTimeA has no leading spaces because it
// opens the line.
inline const QString markerTimeB = QStringLiteral("   B: ");
inline const QString markerSpan = QStringLiteral("   Δt: ");
// Shows the number as it is passed; code that counts graphs from 0 has to add 1 if the user is to
// see the first one as "График 1:".
inline const QString markerGraphFormat = QStringLiteral("График %d:");
// The spaces on both sides do the layout, so the values are appended without any of their own:
// "График 1:  A 12.5  B 13.0  мин 12.1". The texts for B, minimum, maximum and mean follow the
// same rule.
inline const QString markerValueA = QStringLiteral("  A ");
inline const QString markerValueB = QStringLiteral("  B ");
inline const QString markerMin = QStringLiteral("  мин ");
inline const QString markerMax = QStringLiteral("  макс ");
inline const QString markerMean = QStringLiteral("  сред ");
// In lower case because it stands in the middle of a marker line, as in "  A нет"; noValue is the
// capitalised form for a field of its own.
inline const QString markerNoValue = QStringLiteral("нет");
// The browser's export of the shown range: the export window, its file dialog and the service report.
inline const QString exportButton = QStringLiteral("Экспорт…");
inline const QString exportCaption = QStringLiteral("Экспорт");
// Three places for QString::arg: the text before the comma, then the two ends of the range. They
// are best filled in one arg(a, b, c) call, which does not look for placeholders in the texts it
// has just put in.
inline const QString exportRangeFormat = QStringLiteral("Диапазон: %1, %2 – %3");
inline const QString exportWhatGroup = QStringLiteral("Что сохранить");
inline const QString exportCsv = QStringLiteral("Записи диапазона, CSV");
inline const QString exportSpreadsheet = QStringLiteral("Записи диапазона, CSV для электронной таблицы");
inline const QString exportPng = QStringLiteral("График, рисунок PNG");
inline const QString exportReportHtml = QStringLiteral("Сервисный отчёт, HTML");
inline const QString exportReportPdf = QStringLiteral("Сервисный отчёт, PDF");
inline const QString exportNoteLabel = QStringLiteral("Примечание техника (для отчёта):");
inline const QString exportSave = QStringLiteral("Сохранить…");
// There is one CSV filter for the two CSV choices of the export window, so the file type picked in
// the dialog does not tell which of the two is meant; that has to come from the window.
inline const QString exportCsvFilter = QStringLiteral("Файл CSV (*.csv)");
inline const QString exportPngFilter = QStringLiteral("Рисунок PNG (*.png)");
inline const QString exportHtmlFilter = QStringLiteral("Файл формата HTML (*.html)");
inline const QString exportPdfFilter = QStringLiteral("Документ PDF (*.pdf)");
inline const QString exportFailedCaption = QStringLiteral("Ошибка экспорта");
// %1 is the file and %2 the reason. As with journalNotSaved, one arg() call with both keeps a
// percent sign in the file name from being taken for a placeholder.
inline const QString exportFailed = QStringLiteral("Не удалось сохранить файл \"%1\": %2");
inline const QString exportNoRecords = QStringLiteral("Файл не загружен: экспортировать нечего.");
inline const QString reportTitle = QStringLiteral("Сервисный отчёт ВКП-417");
inline const QString reportRelayHeading = QStringLiteral("Реле");
inline const QString reportModel = QStringLiteral("Модель");
inline const QString reportFirmware = QStringLiteral("Версия прошивки");
inline const QString reportAddress = QStringLiteral("Адрес");
inline const QString reportNoData = QStringLiteral("нет данных");
inline const QString reportRecordingHeading = QStringLiteral("Запись");
inline const QString reportFile = QStringLiteral("Файл");
inline const QString reportDay = QStringLiteral("День записи");
inline const QString reportRange = QStringLiteral("Диапазон");
inline const QString reportRecords = QStringLiteral("Записей в диапазоне");
inline const QString reportGraphHeading = QStringLiteral("График");
inline const QString reportStatisticsHeading = QStringLiteral("Значения за диапазон");
inline const QString reportGraphColumn = QStringLiteral("График");
inline const QString reportMeasurementColumn = QStringLiteral("Величина");
inline const QString reportMinColumn = QStringLiteral("Мин.");
inline const QString reportMaxColumn = QStringLiteral("Макс.");
inline const QString reportMeanColumn = QStringLiteral("Среднее");
// The sentence that takes the place of the contents when a section has none. The starts, the alarm
// history and the note have one each as well, so that a heading in the report is not left with
// nothing below it.
inline const QString reportNoGraphs = QStringLiteral("Графики не выбраны.");
inline const QString reportStartsHeading = QStringLiteral("Пуски двигателя");
inline const QString reportNoStarts = QStringLiteral("Пусков в диапазоне нет.");
inline const QString reportHistoryHeading = QStringLiteral("История аварий");
inline const QString reportNoAlarms = QStringLiteral("Аварий в диапазоне нет.");
inline const QString reportNoteHeading = QStringLiteral("Примечание техника");
inline const QString reportNoNote = QStringLiteral("Без примечания.");


// Settings window
inline const QString settingsCaption = QStringLiteral("Настройки");
inline const QString settingsLinkGroup = QStringLiteral("Настройки связи");
inline const QString settingsPortLabel = QStringLiteral("COM порт:");
inline const QString settingsSpeedLabel = QStringLiteral("Скорость (бит / с):");
inline const QString settingsDataBitsLabel = QStringLiteral("Биты данных:");
inline const QString settingsParityLabel = QStringLiteral("Четность:");
inline const QString settingsStopBitsLabel = QStringLiteral("Стоповые биты:");
inline const QString settingsAddressLabel = QStringLiteral("Адрес устройства:");
inline const QString settingsTimeWriteLabel = QStringLiteral("Время записи (мс):");
inline const QString settingsTimeReadLabel = QStringLiteral("Время чтения (мс):");
inline const QString settingsPollIntervalLabel = QStringLiteral("Интервал опроса (мс):");
// The entries of the line lists, in the order of their stored positions.
inline const QString settingsSpeeds[] = {QStringLiteral("9600"), QStringLiteral("19200")};
// One entry, so position 0 means 8 data bits. It is an array like its neighbours, so the line
// lists can be filled in the same way.
inline const QString settingsDataBits[] = {QStringLiteral("8")};
// The settings keep the position, not the text: 0 is even, 1 is odd, 2 is none. Inserting an entry
// in front or sorting the list would give saved settings another parity without any message, so a
// new entry belongs at the end.
inline const QString settingsParities[] = {QStringLiteral("Чет"), QStringLiteral("Нечет"), QStringLiteral("Нет")};
// The position is one less than the number of stop bits: a stored 0 means 1 and a stored 1 means
// 2. Code that needs the number has to convert it and not pass on the position.
inline const QString settingsStopBits[] = {QStringLiteral("1"), QStringLiteral("2")};
// Beside the port list: scans the ports again (an adapter plugged in while the window is open).
inline const QString settingsRefreshPorts = QStringLiteral("Обновить");
// The last entry of the port list: a gateway address typed into the box beside it; the line lists are not
// used for it.
inline const QString settingsNetworkPort = QStringLiteral("Сетевой порт…");
// The words for address and port are for the user to replace, while the two schemes are typed
// literally. They have to match what the code that reads the address accepts.
inline const QString settingsGatewayHint = QStringLiteral("rtu+tcp://адрес:порт или tcp://адрес:порт");
// Off by default, stored beside the record: for on-board UARTs whose RS-485 transceiver follows RTS.
inline const QString settingsRs485 = QStringLiteral("Режим RS-485 (RTS при передаче)");
// Names the four line lists that a network port leaves unused. The device address and the times
// are not among them.
inline const QString settingsNetworkNote =
    QStringLiteral("Для сетевого порта скорость, биты данных, четность и стоповые биты не используются.");

inline const QString settingsSystemGroup = QStringLiteral("Системные настройки");
inline const QString settingsTopMost = QStringLiteral("Поверх всех окон");
inline const QString settingsAutostart = QStringLiteral("Автозапуск c Windows");
inline const QString settingsAutoConnect = QStringLiteral("Авто подключение");
inline const QString settingsSecurityLabel = QStringLiteral("Безопасность:");
inline const QString settingsSetPassword = QStringLiteral("Установить пароль");
inline const QString settingsChange = QStringLiteral("Изменить");
inline const QString settingsAskGroup = QStringLiteral("Запрашивать пароль при:");
// The items complete the sentence begun by settingsAskGroup, "Запрашивать пароль при:", hence the
// lower case and the grammatical case. Rewording the heading means going through its items as
// well.
inline const QString settingsAskAtStart = QStringLiteral("запуске программы");
inline const QString settingsAskAtSettings = QStringLiteral("открытии окна настроек");
inline const QString settingsAskAtParameters = QStringLiteral("изменении параметров ВКП-417");
inline const QString settingsAskAtConnect = QStringLiteral("при подключении к ВКП-417");
inline const QString settingsAskAtArchive = QStringLiteral("управлении базой данных");

inline const QString settingsInterfaceGroup = QStringLiteral("Настройки интерфейса");
inline const QString settingsStyleOrdinary = QStringLiteral("Windows обычный");
inline const QString settingsStyleGraphic = QStringLiteral("Windows графический");
inline const QString settingsBackgroundLabel = QStringLiteral("Цвет фона:");
inline const QString settingsTextLabel = QStringLiteral("Цвет текста:");
inline const QString settingsParamLabel = QStringLiteral("Цвет параметра:");

// Also quoted in portChoiceHint further down, so it has to stay above it; a new caption then
// appears in that hint by itself.
inline const QString settingsSaveAndExit = QStringLiteral("Сохранить и выйти");
inline const QString settingsReset = QStringLiteral("Сброс по умолчанию");
inline const QString settingsClose = QStringLiteral("Закрыть");

inline const QString settingsPasswordErrorCaption = QStringLiteral("Ошибка ввода пароля");
inline const QString settingsPasswordNotSaved = QStringLiteral("Невозможно сохранить новый пароль.");
inline const QString settingsStyleCaption = QStringLiteral("ВКП-417");
inline const QString settingsStyleAfterRestart =
    QStringLiteral("Настройки интерфейса вступят в силу после перезапуска программы.");
inline const QString settingsResetCaption = QStringLiteral("Сброс параметров");
inline const QString settingsResetQuestion =
    QStringLiteral("ВНИМАНИЕ: Вы пытаетесь сбросить все настройки на заводские. Продолжить?");
inline const QString settingsNotSaved = QStringLiteral("Невозможно сохранить настройки. Повторите попытку позже.");

// Main window
// Group captions and the captions beside the values (dialog 102).
inline const QString groupRelayState = QStringLiteral("СОСТОЯНИЕ ВКП:");
inline const QString captionStartCommand = QStringLiteral("РМКУП");
inline const QString captionFunctionalRelay = QStringLiteral("Функциональное реле");
inline const QString captionMotorRelay = QStringLiteral("Реле двигателя");
inline const QString groupMotorSpeed = QStringLiteral("Текущая скорость двигателя:");
inline const QString lowSpeed = QStringLiteral("малая скорость");
inline const QString highSpeed = QStringLiteral("большая скорость");
inline const QString groupAlarmState = QStringLiteral("СОСТОЯНИЕ АВАРИИ ВКП:");
inline const QString captionHeating = QStringLiteral("Нагрев:");
// The 5 seconds are fixed text. If the heating chart gets another time step, this caption has to
// be changed by hand.
inline const QString captionHeatingStep = QStringLiteral("x 5 сек");
inline const QString groupCurrent = QStringLiteral("ТОК ( Ампер )");
inline const QString groupPhaseCurrents = QStringLiteral("Действующие значения фазных токов:");
inline const QString groupNegativeCurrent = QStringLiteral("Ток обратной последовательности:");
inline const QString groupZeroCurrent = QStringLiteral("Ток нулевой последовательности:");
// One caption serves two values: 31 spaces push "макс.:" to the right, above the second of them.
// The first part has 22 characters, so the word starts at the 54th. How far that is on screen
// depends on the font, so a change to the wording or to the font moves it away from its value.
inline const QString groupAverageCurrent =
    QStringLiteral("Среднее значение тока:") + QString(31, u' ') + QStringLiteral("макс.:");
inline const QString captionAveragingTime = QStringLiteral("за время:");
inline const QString captionStartCurrent = QStringLiteral("Пусковой ток двигателя:");
inline const QString captionOverloadCurrent = QStringLiteral("Ток перегрузки:");
inline const QString captionPhase1 = QStringLiteral("Фаза 1:");
inline const QString captionPhase2 = QStringLiteral("Фаза 2:");
inline const QString captionPhase3 = QStringLiteral("Фаза 3:");
inline const QString groupVoltage = QStringLiteral("НАПРЯЖЕНИЕ ( Вольт )");
inline const QString groupPhaseVoltages = QStringLiteral("Действующие значения фазных напряжений:");
inline const QString groupLineVoltages = QStringLiteral("Действующие значения линейных напряжений:");
inline const QString captionLineAB = QStringLiteral("AB:");
inline const QString captionLineBC = QStringLiteral("BC:");
inline const QString captionLineCA = QStringLiteral("CA:");
inline const QString groupNegativeVoltage = QStringLiteral("Напряжение обратной последовательности:");
inline const QString captionPositiveVoltage = QStringLiteral("Напряжение прямой последовательности:");
inline const QString captionZeroVoltage = QStringLiteral("Напряжение нулевой последовательности:");
inline const QString groupTime = QStringLiteral("ВРЕМЯ ( секунды )");
inline const QString groupAutoRecloseTime = QStringLiteral("Время до АПВ");
inline const QString captionStartTime = QStringLiteral("Время пуска:");
inline const QString captionTimeToOverloadTrip = QStringLiteral("Время до отключения по перегрузке:");
inline const QString captionOverloadWait = QStringLiteral("Время ожидания после отключения по перегрузке:");
inline const QString groupPower = QStringLiteral("МОЩНОСТИ:");
inline const QString groupMore = QStringLiteral("ДОПОЛНИТЕЛЬНО:");
inline const QString captionTemperature1 = QStringLiteral("Температура датчика 1:");
inline const QString captionTemperature2 = QStringLiteral("Температура датчика 2:");
inline const QString captionMainsFrequency = QStringLiteral("Частота сети:");
inline const QString captionInsulation = QStringLiteral("Сопротивление изоляции:");
inline const QString groupLink = QStringLiteral("СОСТОЯНИЕ СВЯЗИ С ВКП:");
inline const QString captionActivity = QStringLiteral("Активность:");
inline const QString captionState = QStringLiteral("Состояние:");
inline const QString captionLineSpeed = QStringLiteral("Скорость:");
inline const QString captionConnectionTime = QStringLiteral("Время подключения:");
inline const QString captionDeviceAddress = QStringLiteral("Адрес ВКП:");

// Buttons of the main window.
inline const QString buttonDatabase = QStringLiteral("База данных");
// Quoted in portChoiceHint as the button to press, so it has to be defined before that text.
inline const QString buttonSettings = QStringLiteral("Настройки");
inline const QString buttonDeviceParameters = QStringLiteral("Параметры ВКП");
inline const QString buttonAlarmReset = QStringLiteral("Сброс");
inline const QString buttonDeviceRestart = QStringLiteral("Перезапуск ВКП");

// "Подключиться" without a port: none chosen yet (a fresh record), instead of the link's box about an empty
// name; one that is not among this computer's ports, after the link's box. Both say where to choose one.
inline const QString portChoiceHint = QStringLiteral("Выберите порт в окне \"%1\" (кнопка \"%2\"), в списке \"%3\", и нажмите \"%4\".")
                                          .arg(settingsCaption, buttonSettings, settingsPortLabel, settingsSaveAndExit);
// Put together at start-up from portChoiceHint, which in turn takes the window caption, the button
// captions and the port label from constants above. Moving one of these below the hint would build
// the message from a string that is not yet constructed.
inline const QString noPortChosen = QStringLiteral("COM порт не выбран.\r\n") + portChoiceHint;
// Filled with QString::arg, despite the name. The hint has %1 to %4 of its own, but these are
// already replaced when it is appended here, so one %1 is left, for the port name. Appending the
// raw hint instead would put the port name where the window caption belongs.
inline const QString portMissingFormat = QStringLiteral("COM порт %1 не найден среди портов этого компьютера.\r\n") + portChoiceHint;

// Texts of the value labels when the window opens (1089 and 1092/1093 as the relay software has them:
// a Latin c in "сек", a Cyrillic Es in "*С").
inline const QString initialStartTime = QStringLiteral("0 c") + QStringLiteral("ек");
// The letter is given by its code because on screen it cannot be told from a Latin C. Code that
// compares the label's text has to use this constant; the same text typed with a Latin C is not
// equal to it.
inline const QString initialTemperature = QStringLiteral("0 *") + QChar(0x0421);
// Has a space before the percent sign, which zeroHeating and the results of heatingFormat lack.
// The two zero texts are therefore not interchangeable in a comparison.
inline const QString initialHeating = QStringLiteral("0 %");
inline const QString initialLineSpeed = QStringLiteral("0");
inline const QString initialClock = QStringLiteral("00 : 00 : 00 / 00.00.000");
inline const QString initialConnectionTime = QStringLiteral("00 : 00 : 00");
// A Qt date-time pattern: the quoted separators are copied as they stand and yy is a year of two
// digits. 14:07:09 on 5 March 2024 gives "14 : 07 : 09 / 05.03.24".
inline const QString clockFormat = QStringLiteral("HH' : 'mm' : 'ss' / 'dd.MM.yy");

// The alarm list's column headings.
inline const QString alarmColumnNumber = QStringLiteral("№");
inline const QString alarmColumnName = QStringLiteral("Наименование");
// A literal heading like browserHistoryCode, not a pattern.
inline const QString alarmColumnCode = QStringLiteral("###");
inline const QString alarmColumnValue = QStringLiteral("Значение");
inline const QString alarmColumnTime = QStringLiteral("Время");

// The power selectors: their 15 items, and the formats of their labels.
inline const QString powerItems[15] = {
    QStringLiteral("Полная мощность"),          QStringLiteral("Активная мощность"),
    QStringLiteral("Реактивная мощность"),      QStringLiteral("Фаза 1 Полная мощность"),
    QStringLiteral("Фаза 2 Полная мощность"),   QStringLiteral("Фаза 3 Полная мощность"),
    QStringLiteral("Фаза 1 Активная мощность"), QStringLiteral("Фаза 2 Активная мощность"),
    QStringLiteral("Фаза 3 Активная мощность"), QStringLiteral("Фаза 1 Реактивная мощность"),
    QStringLiteral("Фаза 2 Реактивная мощность"), QStringLiteral("Фаза 3 Реактивная мощность"),
    QStringLiteral("Фаза 1 Косинус Фи"),        QStringLiteral("Фаза 2 Косинус Фи"),
    QStringLiteral("Фаза 3 Косинус Фи"),
};
// The label's format has to follow the item's position in powerItems: 0 and 3 to 5 are apparent
// power, 1 and 6 to 8 active, 2 and 9 to 11 reactive, 12 to 14 the power factor. From position 3
// on the phase is position % 3 + 1, so 7 is the active power of phase 2. The value goes in as a
// double already in thousands: 1500 VA passed as 1.5 gives "1.50 кВА".
inline const QString apparentPowerFormat = QStringLiteral("%.2f кВА");
inline const QString activePowerFormat = QStringLiteral("%.2f кВт");
inline const QString reactivePowerFormat = QStringLiteral("%.2f кВАр");
// Without a unit, as a power factor is a plain ratio. Its size does not exceed 1, so the decimals
// carry the information: 0.85 gives "0.850".
inline const QString powerFactorFormat = QStringLiteral("%.3f");

// The heating graph's tip.
inline const QString heatingTipFormat = QStringLiteral("Нагрев - %d%%");

// The notification-area icon's tips.
inline const QString trayArchive = QStringLiteral("База данных ВКП-417-01");
// The recording has four tips: impossible, paused, on and off. Paused and off are different states
// and have to be told apart before the text is chosen, since in neither of them is anything
// recorded.
inline const QString trayRecordingImpossible = QStringLiteral("Запись базы данных невозможна");
inline const QString trayRecordingPaused = QStringLiteral("Запись базы данных приостановлена");
inline const QString trayRecordingOn = QStringLiteral("Запись базы данных включена");
inline const QString trayRecordingOff = QStringLiteral("Запись базы данных отключена");

// Opening and closing.
inline const QString archiveThreadQuestion = QStringLiteral("Невозможно создать поток базы данных. Повторить?");
// The same word as deleteAllCaption, but a separate constant, so rewording one box leaves the
// other as it is.
inline const QString warningCaption = QStringLiteral("Внимание");
inline const QString exitWhileConnected =
    QStringLiteral("Внимание: ВКП подключен, вы действительно хотите выйти и разорвать соединение?");

// What the accessibility layer reads of a lamp.
inline const QString lampLit = QStringLiteral("горит");
// A lamp shows its state by its picture alone, which a screen reader cannot tell, so both states
// need a word, the dark one too.
inline const QString lampDark = QStringLiteral("не горит");

} // namespace PanelText
