#pragma once
// One record of an archive file as it is loaded: the link state, the local time of day and the alarm mask
// when the record was taken, and the 46 raw measurement values (row j of dll_nMeasureInfo describes value j).
// The archive browser uses this type as its nested _tagSTRUCT_DATA.

#include <cstdint>

struct _tagSTRUCT_DATA {
    static constexpr int kValueCount = 46;

    std::int32_t nLink;
    std::uint16_t nHour;
    std::uint16_t nMinute;
    std::uint16_t nSecond;
    std::uint32_t nAlarmMask;
    std::int32_t nValue[kValueCount];
};
