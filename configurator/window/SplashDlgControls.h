#pragma once
// Control numbers of the splash window (CSplashDlg, dialog 155).

namespace SplashDlgControl {
inline constexpr int text = 1044;
} // namespace SplashDlgControl
