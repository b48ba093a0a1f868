#pragma once
// Control numbers of the about box (dialog 100).

namespace AboutDlgControl {
inline constexpr int systemInfo = 1123;
inline constexpr int webLink = 1126;
inline constexpr int firmwareRange = 1161;
} // namespace AboutDlgControl
