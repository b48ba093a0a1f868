// Device library of the general relay ВКП-417: pumps, fans, conveyors.
#include "CommonSettings.h"

namespace {

using namespace CommonSettings;
using ParamTable::version;

// Register 201 moves in steps of 5 on this model, so its limits 5 and 600 and its default 30 are
// multiples of 5. Register 188 moves in steps of 1 here.
const auto kGeneralRows = std::to_array<Row>({
    setting(188, 0, 0, 600, 0, u"Задержка пуска после подачи питания", u"tPn",
            u"Пауза перед первым пуском после включения реле, с."),
    setting(201, 0, 5, 600, 30, u"Интервал проверки изоляции", u"tri",
            u"Период измерения сопротивления изоляции остановленного двигателя, с. Задаётся шагом 5 с."),
});

const auto kRowsOf30 = std::to_array<Row>({
    readOnly(195, 0, 0, 10, 2, u"Версия протокола обмена", u"PrO"),
    setting(202, 0, 0, 1, 0, u"Самозапуск после восстановления питания", u"SAP", u"0 - запрещён, 1 - разрешён."),
});

// Each table starts with the whole of its predecessor, so a row keeps its index in later firmware;
// new rows belong at the end.
const auto kV24 = kBase + kGeneralRows;
const auto kV25 = kV24 + kAddedIn25;
const auto kV26 = kV25 + kAddedIn26;
const auto kV30 = kV26 + kRowsOf30;

} // namespace

// version() stores a pointer to the rows, not a copy, so the tables must be objects that live as
// long as the library.
DEVICE_LIBRARY_EXPORT const _tagSTRUCT_DEVICE_VER stDeviceVer[] = {
    version(24, kV24), version(25, kV25), version(26, kV26), version(30, kV30)};
DEVICE_LIBRARY_EXPORT const std::uint32_t nVerCount = std::size(stDeviceVer);
DEVICE_LIBRARY_EXPORT const char16_t wLibNameLong[] = u"ВКП-417";
DEVICE_LIBRARY_EXPORT const char16_t wLibNameShort[] = u"VKP417";
DEVICE_LIBRARY_EXPORT const std::int32_t nVersionDll = 1;
DEVICE_LIBRARY_EXPORT const std::int32_t nVersionAdress = 203;
