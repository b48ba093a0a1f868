#pragma once
// What the archive writer copies from the panel for one record: the connected flag, the active-alarm mask
// and the 46 current measurement values, taken together as one consistent whole.

#include "archive/ArchiveRecord.h"

#include <cstdint>

struct ArchiveSnapshot {
    std::int32_t isConnected = 0;
    std::uint32_t alarmMask = 0;
    std::int32_t nValue[_tagSTRUCT_DATA::kValueCount] = {};
};
