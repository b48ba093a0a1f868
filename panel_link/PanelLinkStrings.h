#pragma once
// Every text the panel link library shows, in one place.

namespace PanelLinkText {

inline constexpr char16_t comErrorCaption[] = u"Ошибка COM";
// Box text: the failing step, then the error code and the system's text for it.
inline constexpr char16_t comErrorLine2[] = u"\r\nОшибка ";
inline constexpr char16_t comErrorCodeSeparator[] = u": ";

inline constexpr char16_t cannotOpen[] = u"Невозможно открыть COM порт. "; // the port name follows directly
inline constexpr char16_t cannotReadSettings[] = u"Невозможно получить настройки COM порта.";
inline constexpr char16_t cannotWriteSettings[] = u"Невозможно сохранить настройки COM порта.";
inline constexpr char16_t cannotFlush[] = u"Невозможно очистить буффер I/O COM порта.";
// The description in the box of a network port whose name or host is wrong.
inline constexpr char16_t badGatewayName[] =
    u"адрес сетевого порта должен иметь вид rtu+tcp://УЗЕЛ:ПОРТ или tcp://УЗЕЛ:ПОРТ";
inline constexpr char16_t hostNotFound[] = u"адрес узла сети не найден: "; // the resolver's text follows

// The port opened without the RS-485 mode that was asked for: told once, the link goes on.
inline constexpr char16_t rs485Refused[] = u"Драйвер COM порта не поддерживает режим RS-485, порт открыт без него.";

// After a refused open (EACCES): the group that owns the device, then the command that lets the user in.
inline constexpr char16_t accessGroup[] = u"\r\nПорт доступен только группе ";
inline constexpr char16_t accessJoin[] = u". Добавьте себя в эту группу командой\r\nsudo usermod -aG ";
inline constexpr char16_t accessLogInAgain[] = u"\r\nи войдите в систему заново.";

} // namespace PanelLinkText
