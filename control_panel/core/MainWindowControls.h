#pragma once
// Control numbers of the main window (dialog 102).

namespace MainWindowControl {
inline constexpr int exit = 1049;
inline constexpr int about = 1050;
} // namespace MainWindowControl
