// Device library of the lift relay ВКП-417-01: two-speed lift motors.
#include "CommonSettings.h"

namespace {

using namespace CommonSettings;
using ParamTable::version;

// Register 188 moves in steps of 5 on this model, so 0, 300 and 30 are multiples of 5. Register
// 189 has divisor 10: the raw default 5 shows as 0.5 and the raw maximum 50 as 5.0.
const auto kLiftRows = std::to_array<Row>({
    setting(188, 0, 0, 300, 30, u"Время блокировки повторного пуска", u"tbP",
            u"Пауза между остановкой и следующим пуском лифта, с. Задаётся шагом 5 с."),
    setting(189, 10, 0, 50, 5, u"Задержка переключения скоростей", u"tSS",
            u"Пауза между отключением большой и включением малой скорости, с."),
});

const auto kRowsOf30 = std::to_array<Row>({
    readOnly(195, 0, 0, 10, 2, u"Версия протокола обмена", u"PrO"),
    setting(200, 0, 0, 2, 0, u"Режим работы лифта", u"rLF", u"0 - пассажирский, 1 - грузовой, 2 - больничный."),
});

// Rows are only appended from one firmware to the next, so the lift rows keep their place right
// after kBase in all four tables.
const auto kV24 = kBase + kLiftRows;
const auto kV25 = kV24 + kAddedIn25;
const auto kV26 = kV25 + kAddedIn26;
const auto kV30 = kV26 + kRowsOf30;

} // namespace

// Records point at the tables above, and nVerCount takes its value from this array, so a new
// firmware needs only its table and a record here.
DEVICE_LIBRARY_EXPORT const _tagSTRUCT_DEVICE_VER stDeviceVer[] = {
    version(24, kV24), version(25, kV25), version(26, kV26), version(30, kV30)};
DEVICE_LIBRARY_EXPORT const std::uint32_t nVerCount = std::size(stDeviceVer);
DEVICE_LIBRARY_EXPORT const char16_t wLibNameLong[] = u"ВКП-417-01 (лифт)";
DEVICE_LIBRARY_EXPORT const char16_t wLibNameShort[] = u"VKP417L";
DEVICE_LIBRARY_EXPORT const std::int32_t nVersionDll = 1;
DEVICE_LIBRARY_EXPORT const std::int32_t nVersionAdress = 203;
