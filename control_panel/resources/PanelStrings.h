#pragma once
// Every text that CPL_VKP417_Lift shows, in one place: windows, message boxes and questions use these
// constants, and so do the tests that answer them.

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
inline const QString buttonYes = QStringLiteral("Да");
inline const QString buttonNo = QStringLiteral("Нет");
inline const QString buttonOk = QStringLiteral("OK");
inline const QString buttonCancel = QStringLiteral("Отмена");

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
// Temperature sensor states that a temperature value can stand for.
inline const QString sensorShorted = QStringLiteral("К.З.");
inline const QString sensorBroken = QStringLiteral("Обрыв");

// Fills the "%d" places of a format above, in order.
template <typename... Ints> QString format(const QString& pattern, Ints... values) {
    return QString::asprintf(pattern.toUtf8().constData(), static_cast<int>(values)...);
}

} // namespace PanelText
