#pragma once
// Control numbers of the device selection dialog (CInitDlg).

namespace InitDlgControl {
inline constexpr int ok = 1;
inline constexpr int exit = 2;
inline constexpr int linkSettings = 1010;
inline constexpr int device = 1025;
inline constexpr int online = 1039;
inline constexpr int offline = 1040;
inline constexpr int version = 1042;
inline constexpr int versionLabel = 1043;
inline constexpr int onlineWarning = 1049;
inline constexpr int helpLink = 1050;
} // namespace InitDlgControl
