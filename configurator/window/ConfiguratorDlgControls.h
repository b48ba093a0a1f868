/*
 * Gives each control of the main window a number that is unique within this namespace but not
 * across dialogs: 1034 is the progress bar here and the gateway address in SettingsDldControl, so
 * a number means something only together with its window.
 */
#pragma once
// Control numbers of the main window (CconfiguratorDlg).

namespace ConfiguratorDlgControl {
inline constexpr int about = 1001;
inline constexpr int parameterTable = 1003;
inline constexpr int open = 1004;
inline constexpr int save = 1005;
inline constexpr int readAll = 1006;
inline constexpr int writeAll = 1007;
inline constexpr int checkLink = 1009;
inline constexpr int linkSettings = 1010;
inline constexpr int newTable = 1011;
inline constexpr int selectDevice = 1012;
inline constexpr int description = 1013;
inline constexpr int valueEditor = 1014;
inline constexpr int readValue = 1015;
inline constexpr int writeValue = 1016;
inline constexpr int valueStep = 1018;
inline constexpr int previous = 1019;
inline constexpr int next = 1020;
inline constexpr int log = 1021;
inline constexpr int defaultValue = 1022;
inline constexpr int exit = 1023;
inline constexpr int progress = 1034;
inline constexpr int clock = 1035;
inline constexpr int compare = 1037;
// Stands out of numeric order, so look through the whole list before giving a new control a
// number.
inline constexpr int writeCheck = 1036;
inline constexpr int editorState = 1038;
inline constexpr int compareFile = 1039; // "Сравнить с файлом…"
inline constexpr int settingsSheet = 1040; // "Лист установок…"
// Lies far outside the run from 1001 to 1040.
inline constexpr int help = 57670;
} // namespace ConfiguratorDlgControl
