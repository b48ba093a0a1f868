#pragma once
// Control numbers of the relay search dialog (RelaySearchDialog), shared by both programs.

namespace RelaySearchControl {
inline constexpr int choose = 1;  // "Выбрать"
inline constexpr int cancel = 2;  // "Отмена"
inline constexpr int results = 1300;
inline constexpr int progress = 1301;
inline constexpr int state = 1302;
} // namespace RelaySearchControl
