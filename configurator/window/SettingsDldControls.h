#pragma once
// Control numbers of the communication settings dialog (CSettingsDld, dialog 136).

namespace SettingsDldControl {
inline constexpr int ok = 1;
inline constexpr int cancel = 2;
inline constexpr int port = 1026;
inline constexpr int speed = 1027;
inline constexpr int dataBits = 1028;
inline constexpr int parity = 1029;
inline constexpr int stopBits = 1030;
inline constexpr int writeTimeout = 1031;
inline constexpr int readTimeout = 1032;
inline constexpr int address = 1033;
// The gateway address of "Сетевой порт…" and the note that the line lists do not apply to it.
inline constexpr int gatewayAddress = 1034;
inline constexpr int networkNote = 1035;
inline constexpr int rs485Mode = 1036;
inline constexpr int search = 1037; // "Поиск…": finds the relays on the chosen port
inline constexpr int asPanel = 1038; // "Как в панели": the link the panel has stored
} // namespace SettingsDldControl
