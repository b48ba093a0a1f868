/*
 * Supplies the Russian wording of the command-line tool: help pages, command-line errors, the
 * table of starts and the problems of archive files. Texts with %1 or %2 are templates filled
 * through arg(), so their numbers must stay in step with the arguments passed. Line breaks at the
 * end matter: command-line errors carry their own, while folder and file problems get theirs from
 * problemLine. Some texts spell out sizes and limits in plain digits, which do not follow the
 * constants in the code.
 */
#pragma once
// Every text that vkp-archive writes, in one place; the tests use these constants too.

#include <QString>
#include <QStringList>

namespace ArchiveToolText {

// Written as it stands after every command-line error, and for --help or -h as the first argument.
// The commands listed match the table in ArchiveTool::run(), so a new command needs an entry in
// both.
inline const QString usage =
    QStringLiteral("Использование: vkp-archive КОМАНДА ...\n"
                   "Файлы архива измерений панели CPL_VKP417_Lift.\n\n"
                   "  list [ПАПКА]      файлы архива: дата, время первой записи, число записей\n"
                   "  dump ФАЙЛ.db      записи файла в формате CSV (RFC 4180, UTF-8) на стандартный вывод\n"
                   "  check ФАЙЛ...     проверка файлов: 0 - все исправны, 1 - найдены ошибки\n"
                   "  starts [--csv] ФАЙЛ...  пуски двигателя: время, длительность, ток, нагрев; пусков в час\n\n"
                   "vkp-archive КОМАНДА --help - подробнее о команде.\n");
// %1 is the default folder, filled in when run() builds its command table. A further %1 in the
// text would receive the folder too.
inline const QString listUsage = QStringLiteral(
    "Использование: vkp-archive list [ПАПКА]\n"
    "Файлы архива в ПАПКЕ (по умолчанию - архив панели %1): имя, дата записи, время первой записи, "
    "число записей. Поврежденные файлы и файлы другой версии отмечены.\n");
// The inclusive ends are those of ArchiveRange::covers(): --to 10:30 means 10:30:00, so a record
// at 10:30:01 is left out. The 46 is _tagSTRUCT_DATA::kValueCount written by hand.
inline const QString dumpUsage = QStringLiteral(
    "Использование: vkp-archive dump [--from ЧЧ:ММ[:СС]] [--to ЧЧ:ММ[:СС]] [--spreadsheet] ФАЙЛ.db\n"
    "Записи файла в формате CSV (RFC 4180, UTF-8, десятичная точка) на стандартный вывод. Столбцы: date, "
    "time, link (1 - панель была подключена и реле отвечало), alarms (номера активных аварий через пробел), "
    "затем 46 измерений \"название, единица\" в единицах измерения. Таймер, которого нет (панель показывает "
    "\"Нет\": время до отключения по перегрузке больше 600, до АПВ больше 899, ожидания после отключения "
    "больше 900 с), записывается пустой ячейкой.\n\n"
    "--from и --to оставляют записи со временем от --from до --to включительно (секунды, если не указаны, - "
    "00); любое из них можно опустить.\n\n"
    "--spreadsheet - для электронной таблицы с русскими настройками (LibreOffice Calc, Excel): метка порядка "
    "байтов UTF-8 в начале, ячейки разделены \";\", десятичная запятая; кавычки - как в RFC 4180.\n\n"
    "Из файла, который команда check сочла бы поврежденным, выводятся записи, которые удалось прочитать, "
    "кроме записей с ошибками (без заголовка CSV, если поврежден заголовок файла); затем на стандартный "
    "вывод ошибок пишется одна строка \"ФАЙЛ: ОШИБКА\" - первая ошибка из тех, что назвала бы check, теми же "
    "словами, - и код возврата 1.\n");
inline const QString checkUsage = QStringLiteral(
    "Использование: vkp-archive check ФАЙЛ...\n"
    "Проверяет файлы архива. Код возврата 0, если все файлы исправны, иначе 1 и по строке на каждую "
    "ошибку.\n");
// As described here, the gap between the two limits keeps a wavering current from counting twice:
// after a rise past 1.0 A, a dip to 0.7 A does not end the start. The percent signs are plain
// text, because the page is written without arg().
inline const QString startsUsage = QStringLiteral(
    "Использование: vkp-archive starts [--csv] ФАЙЛ...\n"
    "Пуски двигателя в файлах архива. Пуск - рост наибольшего из токов трех фаз из останова (меньше 0.5 А) "
    "до 1.0 А и больше в записи, когда реле отвечало; пуск длится, пока ток не станет меньше 0.5 А. Обрыв "
    "связи или конец файла прерывают его, это указано в строке. Двигатель, который уже работал в начале "
    "файла или после обрыва связи, пуска не дает: пуск - только рост из останова.\n\n"
    "Для каждого файла - таблица пусков: время, длительность (с), наибольший ток (А), пусковой ток и время "
    "пуска, измеренные реле (если записаны), нагрев до пуска и в записи, которой пуск закончился (%), "
    "окончание; затем итог: число пусков, пусков в час за время записи, самый долгий пуск, наибольший ток. "
    "Числа - с десятичной точкой, значения, которого нет, - \"нет\". Время, шагнувшее назад больше чем на 12 "
    "часов, - переход через полночь, меньше (перевод часов) - без прошедшего времени.\n\n"
    "--csv - одна строка CSV (RFC 4180, UTF-8, десятичная точка) на пуск, первый столбец - имя файла; "
    "значение, которого нет, - пустая ячейка.\n\n"
    "Поврежденный файл: пуски в записях, которые удалось прочитать, затем строка \"ФАЙЛ: ОШИБКА\" на "
    "стандартный вывод ошибок и код возврата 1.\n");
// The line break at the end is needed, because usageError() writes the usage straight after the
// text. %1 is the argument made printable by FileNameBytes::shown().
inline const QString unknownCommand = QStringLiteral("vkp-archive: неизвестная команда \"%1\"\n");
inline const QString missingFile = QStringLiteral("vkp-archive: не указан файл\n");
inline const QString tooManyArguments = QStringLiteral("vkp-archive: лишние аргументы\n");
// %1 is the rejected value and %2 the option it followed, for example 25:00 after --from.
inline const QString badTimeOption =
    QStringLiteral("vkp-archive: неверное время \"%1\" для %2, нужно ЧЧ:ММ или ЧЧ:ММ:СС\n");
inline const QString missingOptionValue =
    QStringLiteral("vkp-archive: после %1 нужно время ЧЧ:ММ или ЧЧ:ММ:СС\n");
inline const QString emptyRange = QStringLiteral("vkp-archive: --from позже, чем --to\n");
inline const QString unknownOption = QStringLiteral("vkp-archive: неизвестный параметр \"%1\"\n");
// %1 is the file or folder and %2 the problem, which gives a line such as "a.db: нет метки "DB" в
// начале".
inline const QString problemLine = QStringLiteral("%1: %2\n");
inline const QString noFolder = QStringLiteral("нет такой папки");
// This and the next text stand in the second column of the listing in place of the date, so a
// script can tell such lines by their two columns.
inline const QString listDamaged = QStringLiteral("поврежден");
inline const QString listOtherVersion = QStringLiteral("другая версия");

// The table of starts.
inline const QString startsFile = QStringLiteral("%1:\n");
// Eight titles that must keep the order of the cells MotorStartText::cells() returns for one
// start; moving a title alone would put it over the wrong values. The CSV form puts
// startsFileColumn and startsDateColumn in front, which makes ten columns.
inline const QStringList startsColumns{QStringLiteral("Время"),
                                       QStringLiteral("Длительность, с"),
                                       QStringLiteral("Наибольший ток, А"),
                                       QStringLiteral("Пусковой ток двигателя, А"),
                                       QStringLiteral("Время пуска, с"),
                                       QStringLiteral("Нагрев до, %"),
                                       QStringLiteral("Нагрев после, %"),
                                       QStringLiteral("Окончание")};
inline const QString startsFileColumn = QStringLiteral("Файл");
inline const QString startsDateColumn = QStringLiteral("Дата");
inline const QString endStopped = QStringLiteral("останов");
inline const QString endLinkLost = QStringLiteral("обрыв связи");
inline const QString endFileEnded = QStringLiteral("конец файла");
// ArchiveTool passes this for missing cells of the table; for CSV rows it passes an empty string
// instead.
inline const QString noValue = QStringLiteral("нет");
inline const QString summaryCount = QStringLiteral("Пусков: %1\n");
inline const QString summarySpan = QStringLiteral("Время записи, с: %1\n");
inline const QString summaryPerHour = QStringLiteral("Пусков в час: %1\n");
inline const QString summaryLongest = QStringLiteral("Самый долгий пуск, с: %1\n");
inline const QString summaryPeak = QStringLiteral("Наибольший ток, А: %1\n");
inline const QString summaryRunningAtStart = QStringLiteral("Двигатель работал уже в начале записи\n");

// Problems that check finds.
inline const QString noSuchFile = QStringLiteral("нет такого файла");
inline const QString cannotOpen = QStringLiteral("файл не открывается: %1");
inline const QString notRegularFile =
    QStringLiteral("не обычный файл (канал, устройство или папка), не читается");
// With 90000 records, 25 hours of one a second, the largest size is 48 + 90000 * 196 = 17640048
// bytes.
inline const QString tooLarge = QStringLiteral(
    "размер %1 байт больше, чем у файла за самые длинные сутки записей раз в секунду (%2 байт)");
inline const QString readFailed = QStringLiteral("ошибка чтения, файл прочитан не до конца");
// The 48 here and the 196 in otherRecordLength are typed digits that must follow kHeaderSize and
// kRecordSize.
inline const QString shorterThanHeader = QStringLiteral("короче заголовка: %1 байт из 48");
inline const QString noMark = QStringLiteral("нет метки \"DB\" в начале");
inline const QString otherVersion = QStringLiteral("версия формата %1, эта программа читает версию %2");
inline const QString otherRecordLength = QStringLiteral("длина записи по заголовку %1 байт вместо 196");
inline const QString invalidDate = QStringLiteral("недействительная дата в заголовке: %1");
inline const QString tornRecord = QStringLiteral("неполная последняя запись: %1 байт");
// Outer text for the reasons that follow: %1 is the record's number and %2 the reason.
inline const QString badRecord = QStringLiteral("запись %1: %2");
inline const QString badRecordStart = QStringLiteral("байт 0 не ноль");
// The file keeps the link state in one byte, so values up to 255 can be read back.
inline const QString badLink = QStringLiteral("состояние связи %1 вместо 0 или 1");
inline const QString badTime = QStringLiteral("время %1 вне суток");
inline const QString moreBadRecords = QStringLiteral("и еще %1 записей с ошибками");

} // namespace ArchiveToolText
