#pragma once
// Control numbers of the settings window (dialog 129).

namespace SettingsDlgControl {
// Line settings.
inline constexpr int port = 1006;
inline constexpr int speed = 1007;
inline constexpr int dataBits = 1008;
inline constexpr int parity = 1009;
inline constexpr int stopBits = 1010;
inline constexpr int deviceAddress = 1027;
inline constexpr int search = 1030; // "Поиск…": finds the relays on the chosen port
inline constexpr int timeWrite = 1012;
inline constexpr int timeRead = 1013;
inline constexpr int pollInterval = 1015;
// The gateway address of "Сетевой порт…" and the note that the line lists do not apply to it.
inline constexpr int gatewayAddress = 1130;
inline constexpr int networkNote = 1131;
// The kernel's RS-485 mode on open.
inline constexpr int rs485Mode = 1132;

// Window, start and security.
inline constexpr int topMost = 1014;
inline constexpr int autostart = 1029;
inline constexpr int autoConnect = 1025;
inline constexpr int password = 1019;
inline constexpr int passwordFiller = 1018;
inline constexpr int changePassword = 1023;
inline constexpr int askAtStart = 1020;
inline constexpr int askAtSettings = 1021;
inline constexpr int askAtParameters = 1022;
inline constexpr int askAtConnect = 1026;
inline constexpr int askAtArchive = 1024;

// Interface style and colours.
inline constexpr int styleOrdinary = 1016;
inline constexpr int styleGraphic = 1017;
inline constexpr int backgroundColor = 1005;
inline constexpr int textColor = 1004;
inline constexpr int paramColor = 1028;

// Commands.
inline constexpr int saveAndExit = 1002;
inline constexpr int resetDefaults = 1001;
inline constexpr int close = 1116;

// Icons; the first shows whether a password is set.
inline constexpr int passwordIcon = 1125;
inline constexpr int linkIcon = 1126;
inline constexpr int systemIcon = 1127;
inline constexpr int interfaceIcon = 1128;
} // namespace SettingsDlgControl
