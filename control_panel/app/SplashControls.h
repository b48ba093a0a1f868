#pragma once
// Control numbers of the splash window (dialog 131).

namespace SplashControl {
inline constexpr int picture = 1032;
} // namespace SplashControl
