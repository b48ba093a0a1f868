/*
 * Holds the texts that the monitor shows, logs or publishes, as constants that any source file can
 * include, since they are inline. Places such as %1 are filled with QString::arg() where a text is
 * used, so their number and order must match those calls. The reasons for a configuration fault
 * are fragments: MonitorConfigReader puts them after the file's name and the place, as the third
 * part of configFault. Some texts repeat limits or key words that the code checks elsewhere, and
 * these have to be changed together.
 */
#pragma once
// Every text that vkp-monitor writes, in one place; the tests use these constants too.

#include <QString>

namespace MonitorText {

// The adjacent literals make one string, and the options are lined up with blanks by hand.
inline const QString usage = QStringLiteral(
    "Использование: vkp-monitor --config ФАЙЛ\n"
    "Опрашивает реле ВКП-417 на линиях из ФАЙЛА, пишет архив измерений каждого реле и публикует "
    "их состояние брокеру MQTT. См. vkp-monitor(1).\n\n"
    "  --config ФАЙЛ   линии, реле, брокер и архив\n"
    "  --help          эта справка\n");
// The file's name, then the place ("[section] key") and what is wrong.
inline const QString configFault = QStringLiteral("vkp-monitor: %1: %2: %3\n");
// Stands in for RegularFile's own reason when the configuration file could not be opened.
inline const QString cannotRead = QStringLiteral("файл не читается");
// For a port, line or address that is absent or empty; the reader does not tell the two apart.
inline const QString missing = QStringLiteral("не задано");
// Also for a number outside its range: backoff_limit=500 gives "не число от 1 до 300".
inline const QString notANumber = QStringLiteral("не число от %1 до %2");
// The words are those of the list in readFraming().
inline const QString badParity = QStringLiteral("ожидается even, odd или none");
// Also the answer to a well-formed url with another scheme or with a path.
inline const QString badUrl = QStringLiteral("ожидается mqtt://УЗЕЛ:ПОРТ");
// Describes the pattern in validId(). An empty id and one of more than 64 characters get this text
// too.
inline const QString badId = QStringLiteral("допустимы латинские буквы, цифры, \"-\" и \"_\"");
inline const QString unknownLine = QStringLiteral("нет линии \"%1\"");
// Also given when there are lines but no relay names them, since such lines are dropped before the
// count.
inline const QString noLines = QStringLiteral("не задано ни одной линии с реле");
inline const QString bothPasswords = QStringLiteral("задайте пароль или файл пароля, не оба");
inline const QString passwordFileOpen = QStringLiteral("файл пароля %1 не открывается: %2");
inline const QString passwordFileShared =
    QStringLiteral("файл пароля %1 доступен группе или другим (права %2), нужно chmod 600");
// For a file that could not be opened; when it was opened but refused, the next text carries the
// reason.
inline const QString caFileMissing = QStringLiteral("файл центра сертификации %1 не читается");
inline const QString caFileRefused = QStringLiteral("файл центра сертификации %1: %2");
inline const QString passwordFileRefused = QStringLiteral("файл пароля %1: %2");
inline const QString passwordEmpty = QStringLiteral("файл пароля %1 пуст");
// %1 is the mode of the configuration file itself, not of a password_file.
inline const QString passwordInSharedFile =
    QStringLiteral("пароль в файле, доступном группе или другим (права %1): chmod 600 или password_file");
// Reported at whichever of the two password keys was given.
inline const QString passwordWithoutUser = QStringLiteral("пароль без user");

// What is wrong with a file as such (RegularFile), after its name.
inline const QString cannotOpen = QStringLiteral("не открывается: %1");
// The kinds below are in the nominative so that they fit after "а": "не обычный файл, а папка".
inline const QString notRegular = QStringLiteral("не обычный файл, а %1");
inline const QString kindFifo = QStringLiteral("канал FIFO");
inline const QString kindFolder = QStringLiteral("папка");
inline const QString kindDevice = QStringLiteral("устройство");
inline const QString kindSocket = QStringLiteral("сокет");
// In bytes: the configuration's limit of 256 * 1024 is 262144.
inline const QString tooLarge = QStringLiteral("больше %1 байт");

// The configuration's text (IniText) and its keys.
inline const QString lineNumber = QStringLiteral("строка %1");
// Counts bytes, while tooLongText below counts characters; a Cyrillic letter is one character but
// two bytes in UTF-8.
inline const QString lineTooLong = QStringLiteral("строка длиннее %1 байт");
inline const QString notUtf8 = QStringLiteral("текст не в UTF-8");
inline const QString controlCharacter = QStringLiteral("управляющий символ");
inline const QString notIniLine = QStringLiteral("ожидается [РАЗДЕЛ], КЛЮЧ=ЗНАЧЕНИЕ или комментарий");
inline const QString keyOutsideSection = QStringLiteral("ключ вне раздела");
// Names both lines of the file, so that the reader of the message can find the pair.
inline const QString givenTwice = QStringLiteral("задано дважды: в строках %1 и %2");
inline const QString unknownSection = QStringLiteral("неизвестный раздел");
// The key is not repeated here, because configFault already names it in its place.
inline const QString unknownKey = QStringLiteral("неизвестный ключ");
// %1 is the limit, not the number found: the 33rd line gives "линий больше 32".
inline const QString tooManyLines = QStringLiteral("линий больше %1");
inline const QString tooManyRelays = QStringLiteral("реле больше %1");
// The limit is the one passed to text(): 256 for a relay's name or site.
inline const QString tooLongText = QStringLiteral("длиннее %1 символов");
// %1 takes one of the three texts below. They name the kind of part and not its content, which
// could be a password.
inline const QString urlPart = QStringLiteral("в адресе лишнее: %1");
inline const QString urlUser = QStringLiteral("имя и пароль (они задаются ключами user и password_file)");
inline const QString urlQuery = QStringLiteral("запрос после \"?\"");
inline const QString urlFragment = QStringLiteral("фрагмент после \"#\"");
// For a colon without digits after it, for digits of another script and for port 0.
inline const QString urlPort = QStringLiteral("порт не число от 1 до 65535");
// States the rules of validTopicPart(); a change there needs one here.
inline const QString badTopic =
    QStringLiteral("уровни темы через \"/\" не пустые, без \"+\" и \"#\", первый не с \"$\"");
inline const QString badPortName = QStringLiteral("ожидается путь или имя порта, rtu+tcp://УЗЕЛ:ПОРТ или tcp://УЗЕЛ:ПОРТ");
// %1 is the line that comes first in the file, while the message's place names the later one.
inline const QString portTwice = QStringLiteral("порт уже у линии %1");
// Filled in two steps, the address first and then both ids: "адрес 5 уже у реле r1 на линии
// north".
inline const QString addressTwice = QStringLiteral("адрес %1 уже у реле %2 на линии %3");

// This text and the next are whole output lines with the program's name and a line end, like
// configFault; the log texts further down have neither.
inline const QString mqttSetupFailed = QStringLiteral("vkp-monitor: MQTT: %1\n");
inline const QString lineOpenFailed = QStringLiteral("vkp-monitor: линия %1: порт %2 не открывается\n");

// Payloads of the availability and status topics.
inline const QString online = QStringLiteral("online");
// Home Assistant expects "online" and "offline" on an availability topic by default. Programs
// compare these words, so they are not translated.
inline const QString offline = QStringLiteral("offline");

// Why a value of the state is null, beside it as "reason".
inline const QString reasonTimerNotRunning = QStringLiteral("нет");
inline const QString reasonSensorOpen = QStringLiteral("обрыв");
inline const QString reasonSensorShorted = QStringLiteral("кз");
inline const QString reasonSensorOff = QStringLiteral("откл");
inline const QString reasonNotForFirmware = QStringLiteral("не поддерживается");

// Home Assistant's entities of a relay beside its values; the model when the device libraries cannot tell it.
inline const QString entityAnyAlarm = QStringLiteral("Авария");
inline const QString entityLink = QStringLiteral("Связь");
inline const QString entityRequests = QStringLiteral("Запросы");
inline const QString entityAnswers = QStringLiteral("Ответы");
inline const QString entityTimeOuts = QStringLiteral("Запросы без ответа");
inline const QString entityCrcErrors = QStringLiteral("Ошибки CRC");
inline const QString entityExceptions = QStringLiteral("Отказы реле");
inline const QString entityRoundTrip = QStringLiteral("Время ответа");
inline const QString entityRoundTripMedian = QStringLiteral("Время ответа, медиана");
// A "%" without a digit after it is no place for arg(), so it can stand as it is.
inline const QString entityRoundTripP95 = QStringLiteral("Время ответа, 95%");
inline const QString entityLineCycle = QStringLiteral("Цикл линии");
inline const QString entityLineSkipped = QStringLiteral("Пропущено реле на линии");
inline const QString entityLastAnswer = QStringLiteral("Последний ответ");
inline const QString familyModel = QStringLiteral("ВКП-417");

// The alarm events waiting for the broker (UnsentEvents).
inline const QString eventDropped =
    QStringLiteral("очередь событий для брокера полна (%1): самое старое, на %2, отброшено");
// %1 is the file, %2 the reason and %3 the name under which the old file is kept.
inline const QString eventsUnreadable =
    QStringLiteral("очередь событий %1 не читается (%2), отложена как %3; очередь начата пустой");
inline const QString eventsNotAList = QStringLiteral("ожидается список событий с topic и payload");
inline const QString eventsNotSaved = QStringLiteral("очередь событий %1 не записывается: %2");

// The relays' journals (JournalWatch, JournalStore).
inline const QString journalFileUnreadable =
    QStringLiteral("файл журнала аварий %1 не читается (%2), отложен как %3; записи журнала реле будут опубликованы заново");
inline const QString journalFileNotAJournal = QStringLiteral("ожидается журнал с trips и entries");
inline const QString journalFileNotSaved = QStringLiteral("файл журнала аварий %1 не записывается: %2");
// The register numbers are part of the text and do not follow a change in the code that reads
// them.
inline const QString logJournalNoTime =
    QStringLiteral("реле %1: время работы (регистры 98-99) не прочитано, журнал аварий не разобран; новая попытка через %2 с");
inline const QString logJournalEntryUnread =
    QStringLiteral("реле %1: запись журнала аварий в ячейке %2 не прочитана, она будет прочитана с журналом снова");
// With the count after a colon the noun needs no form of its own for 1, 2 or 5. The texts for the
// start and the stop are built the same way.
inline const QString logJournalFresh = QStringLiteral("реле %1: новых записей в журнале аварий: %2");
// "пяти" is written out as a word, so it has to be changed by hand if the number of entries in the
// relay's journal differs.
inline const QString logJournalLost =
    QStringLiteral("реле %1: с прошлого чтения журнала аварий было больше пяти аварий, в журнале реле не сохранились: %2");
// Used instead of a number of lost trips: without the trip counter it can be said only that some
// may be missing.
inline const QString logJournalMayHaveLost = QStringLiteral(
    "реле %1: все записи журнала аварий новые, а счётчик аварийных отключений не прочитан: часть аварий могла не сохраниться");

// Commands through the broker: why one is refused or failed (CommandResult), the buttons, the configuration.
inline const QString commandTooLarge = QStringLiteral("сообщение длиннее 1024 байт");
inline const QString commandNotJson = QStringLiteral("сообщение не в JSON");
inline const QString commandNotObject = QStringLiteral("ожидается объект JSON");
// The 64 is fixed in the text, unlike the limit in tooLongText, and must agree with the check.
inline const QString commandBadId = QStringLiteral("id не задан: ожидается строка до 64 символов или число");
// The two words are names a client has to send exactly, so they stay in Latin letters.
inline const QString commandUnknown = QStringLiteral("неизвестная команда: ожидается reset или restart");
// Relays allow no command until their `commands` key names it, so this is the answer for a relay
// without that key.
inline const QString commandNotAllowed = QStringLiteral("команда не разрешена для этого реле (ключ commands)");
// Goes with allow_unauthenticated_commands, which is false unless the configuration sets it.
inline const QString commandNotAuthenticated =
    QStringLiteral("монитор подключён к брокеру без имени пользователя: команды не принимаются");
inline const QString commandBusy = QStringLiteral("очередь команд этого реле полна");
inline const QString commandRelayLost = QStringLiteral("реле не на связи");
inline const QString commandFirmwareUnknown = QStringLiteral("прошивка реле ещё не прочитана");
inline const QString commandFirmwareTooOld = QStringLiteral("прошивка %1 не принимает команды: нужна %2 или новее");
inline const QString commandRestarting = QStringLiteral("реле перезапускается");
// For commands still waiting at the end; MonitorService::stop() has them refused once the lines
// are gone.
inline const QString commandStopping = QStringLiteral("монитор остановлен до выполнения команды");
// Says no more than that no answer came: the relay may have acted on the command and its answer
// been lost.
inline const QString commandNoAnswer = QStringLiteral("реле не ответило (код %1)");
inline const QString commandLinkError = QStringLiteral("команда не выполнена (код %1)");
// An empty item, as in "reset,", and a command named twice get this text as well.
inline const QString commandsExpected = QStringLiteral("ожидается reset, restart или оба через запятую");
inline const QString trueOrFalse = QStringLiteral("ожидается true или false");

// The log (journalctl), by logging category.
inline const QString logStarting = QStringLiteral("запуск: линий %1, реле %2, брокер %3");
// The count is taken before the publisher's finish(), so it shows the state ahead of the goodbye
// to the broker.
inline const QString logStopped = QStringLiteral("остановлен; не опубликовано сообщений: %1");
inline const QString logSignal = QStringLiteral("сигнал %1: остановка");
inline const QString logLinePolls = QStringLiteral("линия %1: опрос реле (%2) на %3");
inline const QString logLineOpened = QStringLiteral("линия %1: порт %2 открыт");
inline const QString logRelayFirmware = QStringLiteral("реле %1: %2, прошивка %3");
inline const QString logRelayFirmwareRefused = QStringLiteral("реле %1: прошивка %2, панель её не принимает");
inline const QString logRelayAnswers = QStringLiteral("реле %1 отвечает");
inline const QString logRelayLost = QStringLiteral("реле %1: связь потеряна, нет ответа %2 с");
inline const QString logNoArchive = QStringLiteral("архив в %1 не ведётся");
inline const QString logBrokerConnected = QStringLiteral("соединение с брокером %1");
inline const QString logBrokerTry = QStringLiteral("брокер %1 не подключён: %2; следующая попытка через %3 с");
// Gives the range of the pauses, where the text above gives the next pause alone.
inline const QString logBrokerFailure =
    QStringLiteral("брокер %1 не подключён: %2; попытки продолжаются с паузой от %3 до %4 с");
inline const QString logUnclassedValue = QStringLiteral("значение %1 объявлено без класса: единица %2 не из таблицы");
inline const QString logNotPublished = QStringLiteral("не опубликовано на %1: %2");
// A command's id (as JSON), the relay, the command, the result, then why.
inline const QString logCommand = QStringLiteral("команда %1 для реле %2: %3 - %4");
// The same as logCommand with the reason as a fifth part. An id comes from outside and may hold
// "%2": in one arg() call with all the values it stays as it is, while chained calls would put the
// next value into it.
inline const QString logCommandWhy = QStringLiteral("команда %1 для реле %2: %3 - %4: %5");
inline const QString logNotSubscribed = QStringLiteral("подписка на %1 не удалась: %2");
// %1 is the topic, as the relay it names is not one of this monitor's.
inline const QString logCommandForOther = QStringLiteral("команда на %1: такого реле здесь нет, без ответа");

} // namespace MonitorText
