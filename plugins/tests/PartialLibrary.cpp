// A small device library for the readers' tests, built in three variants: complete, without
// wLibNameLong (LEAVE_OUT_NAME_LONG) and without nVersionDll (LEAVE_OUT_VERSION_DLL). Firmware 26 is
// listed twice with different tables, so "the first record wins" can be seen.
#include "ParamTable.h"

namespace {

using ParamTable::readOnly;
using ParamTable::setting;
using ParamTable::version;

const auto kRows = std::to_array<_tagSTRUCT_PARAM>({
    setting(150, 10, -50, 50, 5, u"Первый параметр", u"P01", u"Описание первого"),
    readOnly(151, 0, 0, 9, 3, u"Второй параметр", u"P02"),
});
const auto kOtherRows = std::to_array<_tagSTRUCT_PARAM>({
    setting(152, 0, 0, 100, 20, u"Третий параметр", u"P03"),
});

} // namespace

DEVICE_LIBRARY_EXPORT const _tagSTRUCT_DEVICE_VER stDeviceVer[] = {
    version(26, kRows), version(26, kOtherRows), version(7, kOtherRows)};
DEVICE_LIBRARY_EXPORT const std::uint32_t nVerCount = std::size(stDeviceVer);
#ifndef LEAVE_OUT_NAME_LONG
DEVICE_LIBRARY_EXPORT const char16_t wLibNameLong[] = LIBRARY_NAME;
#endif
DEVICE_LIBRARY_EXPORT const char16_t wLibNameShort[] = u"TEST";
#ifndef LEAVE_OUT_VERSION_DLL
DEVICE_LIBRARY_EXPORT const std::int32_t nVersionDll = 3;
#endif
DEVICE_LIBRARY_EXPORT const std::int32_t nVersionAdress = 203;
