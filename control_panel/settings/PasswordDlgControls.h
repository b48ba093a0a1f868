#pragma once
// Control numbers of the password dialog (dialog 130).

namespace PasswordDlgControl {
inline constexpr int password = 1027;
inline constexpr int showPlain = 1028;
inline constexpr int repetition = 1029;
inline constexpr int prompt = 1030;
inline constexpr int repetitionLabel = 1031;
} // namespace PasswordDlgControl
