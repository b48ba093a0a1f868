#pragma once
// Every text that CPL_VKP417_Lift shows, in one place: windows, message boxes and questions use these
// constants, and so do the tests that answer them.

#include "MessageBoxStrings.h"

#include <QString>

namespace PanelText {

// Program title (string 57344): caption of the start-up boxes.
inline const QString programTitle = QStringLiteral("CPL_VKP417_Lift");

// Command line.
inline const QString switchCopy = QStringLiteral("-copy");
inline const QString switchDebug = QStringLiteral("-debug");
inline const QString usage = QStringLiteral("Использование:\r\n"
                                            "     cpl_vkp417_lift.exe [-комманда]\r\n\r\n"
                                            "Комманды:\r\n"
                                            "     -copy : позволяет запускать несколько копий программы;\r\n"
                                            "     -debug : активировать режим отладки;\r\n");

// Start-up refusals and warnings.
inline const QString errorCaption = QStringLiteral("Ошибка");
inline const QString secondCopy = QStringLiteral("Обнаружен запуск второй копии. Запуск невозможен.");
inline const QString screenQuestionFormat =
    QStringLiteral("Внимание: текущее разрешение экрана (%d x %d).\r\n\nДля комфортной работы необходимо "
                   "разрешение (%d x %d).\r\n\nВы всеравно хотите запустить программу?");
inline const QString settingsFolderFailed = QStringLiteral("Невозможно создать каталог настроек ВКП-417");
inline const QString archiveFolderFailed = QStringLiteral("Невозможно создать каталог базы данных ВКП-417");
inline const QString autostartNoAccess = QStringLiteral(
    "Нет доступа к реестру Windows. Убедитесь что ваша учетная запись обладает данными правами.");
inline const QString autostartNotSaved = QStringLiteral(
    "Невозможно сохранить запись в реестре. Автоматический запуск программы при старте Windows невозможен.");

// Splash window (dialog 131, string 132).
inline const QString splashTitle = QStringLiteral("Приветствие");

// Captions of the standard buttons of message boxes and questions.
inline const QString buttonYes = MessageBoxText::buttonYes;
inline const QString buttonNo = MessageBoxText::buttonNo;
inline const QString buttonOk = MessageBoxText::buttonOk;
inline const QString buttonCancel = MessageBoxText::buttonCancel;

// Password dialog (dialog 130).
inline const QString passwordCaption = QStringLiteral("Ввод пароля");
inline const QString passwordPromptEntry = QStringLiteral("Введите пароль:");
inline const QString passwordPromptNew = QStringLiteral("  Новый пароль:");
inline const QString passwordRepeat = QStringLiteral("Повторите:");
inline const QString passwordShowPlain = QStringLiteral("Отображать пароль при вводе");
inline const QString passwordAccept = QStringLiteral("Ввод");
inline const QString passwordCancel = buttonCancel;
inline const QString passwordTooShort = QStringLiteral("Длина пароля должна составлять не менее 8 символов");
inline const QString passwordMismatch = QStringLiteral("Ошибка при вводе пароля.");

// Main window (dialog 102).
inline const QString mainCaption = QStringLiteral("Панель Управления ВКП-417-01");
inline const QString buttonAbout = QStringLiteral("О Программе...");
inline const QString buttonExit = QStringLiteral("Выход");

// About box (dialog 100).
inline const QString aboutCaption = QStringLiteral("О Программе CPL_VKP417");
inline const QString aboutProduct = QStringLiteral("Панель управления ВКП-417-01 Лифт");
inline const QString aboutVersion = QStringLiteral("Версия программы 1.6");
inline const QString aboutFirmwareFormat = QStringLiteral("Версия прошивки %d - %d");
inline const QString aboutVisitSite = QStringLiteral("Посетите наш сайт");
inline const QString aboutSystemInfo = QStringLiteral("Системная Инф.");

// Texts the display widgets draw themselves: the heating chart's level lines.
inline const QString chartFullLabel = QStringLiteral("100%");
inline const QString chartRow66Label = QStringLiteral("66%");

// The maker's web address, shown in the about box and in the unknown-device message.
inline const QString makerWebAddress = QStringLiteral("http://www.tarvesk.ru");

// Measurement archive
inline const QString archiveCreateFailed = QStringLiteral(
    "Критическая ошибка, невозможно создать временный файл базы данных. Необходимо перезапустить программу.");
inline const QString archiveSaveFailed = QStringLiteral(
    "Критическая ошибка, невозможно сохранить временный файл базы данных. Необходимо перезапустить программу.");

// Fills the "%d" places of a format above, in order.
template <typename... Ints> QString format(const QString& pattern, Ints... values) {
    return QString::asprintf(pattern.toUtf8().constData(), static_cast<int>(values)...);
}

// Connection, identification and the live values of the main window.
inline const QString connectButton = QStringLiteral("Подключиться");
inline const QString disconnectButton = QStringLiteral("Отключиться");
inline const QString stateDisconnected = QStringLiteral("Отключен");
inline const QString stateConnected = QStringLiteral("Подключен");
inline const QString stateWaiting = QStringLiteral("Ожидание");
inline const QString lineSpeed9600 = QStringLiteral("9600 бит/с");
inline const QString lineSpeed19200 = QStringLiteral("19200 бит/с");
inline const QString titleSeparator = QStringLiteral(" - ");
inline const QString titleDeviceFormat = QStringLiteral("устройство ВКП-417-01 v.%d");
inline const QString deviceErrorCaption = QStringLiteral("Ошибка устройства");
inline const QString noDeviceLink = QStringLiteral("Нет связи с устройством. Подключение невозможно.");
inline const QString unknownDeviceFormat = QStringLiteral(
    "ВНИМАНИЕ! Панель управления ВКП-417-01 не может определить подключенное устройство (v.%d)\r\n\r\n"
    "Убедитесь что подключенное устройство 'ВКП-417-01'(v.%d - v.%d)\r\n\r\n"
    "Для загрузки последней версии программы посетите сайт '");
inline const QString unknownDeviceEnd = QStringLiteral("'.");
inline const QString pollThreadFailed = QStringLiteral("Необратимое исключение. Программа будет закрыта.");
inline const QString connectionClockFormat = QStringLiteral("HH' : 'mm' : 'ss");

inline const QString sensorShorted = QStringLiteral("К.З.");
inline const QString sensorBroken = QStringLiteral("Обрыв");
inline const QString sensorOff = QStringLiteral("Откл.");
inline const QString temperatureFormat = QStringLiteral("%d *C");
inline const QString heatingFormat = QStringLiteral("%d%%");
inline const QString currentFormat = QStringLiteral("%.1f А");
inline const QString voltageFormat = QStringLiteral("%d В");
inline const QString secondsFormat = QStringLiteral("%d сек");
inline const QString frequencyFormat = QStringLiteral("%.1f Гц");
inline const QString insulationFormat = QStringLiteral("%.1f МОм");
inline const QString noValue = QStringLiteral("Нет");
inline const QString zeroCurrent = QStringLiteral("0.0 А");
inline const QString zeroSeconds = QStringLiteral("0 сек");
inline const QString zeroVoltage = QStringLiteral("0 В");
inline const QString zeroTemperature = QStringLiteral("0 *C");
inline const QString zeroFrequency = QStringLiteral("0.0 Гц");
inline const QString zeroInsulation = QStringLiteral("0.0 МОм");
inline const QString zeroHeating = QStringLiteral("0%");
inline const QString zeroPower = QStringLiteral("0");

inline const QString alarmValueScaledFormat = QStringLiteral("%.1f %s");
inline const QString alarmValueWholeFormat = QStringLiteral("%d %s");
inline const QString alarmValueFailed = QStringLiteral("err");
inline const QString alarmTimeFormat = QStringLiteral("HH:mm:ss");

// Relay commands.
inline const QString alarmResetFailed = QStringLiteral(
    "Ошибка сброса ошибок.\r\nВозможные причины: произошла ошибка во время записи \r\nили устройство не "
    "поддерживает данную функцию");
inline const QString restartCaption = QStringLiteral("ВНИМАНИЕ");
inline const QString restartQuestion = QStringLiteral(
    "Будет выполнен перезапуск устройства.\r\nЕсли двигатель был включен, произойдет его отключение.\r\n"
    "С пониманием всего этого Вы хотите продолжить ?");
inline const QString configuratorProgram = QStringLiteral("configurator");

} // namespace PanelText
