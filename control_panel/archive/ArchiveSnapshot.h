#pragma once
// What the archive writer copies from the panel for one record: the link flag (1 while connected and the
// values are of a cycle the relay answered), the active-alarm mask and the 46 current measurement values,
// taken together as one consistent whole.

#include "archive/ArchiveRecord.h"

#include <cstdint>

struct ArchiveSnapshot {
    std::int32_t isConnected = 0;
    std::uint32_t alarmMask = 0;
    std::int32_t nValue[_tagSTRUCT_DATA::kValueCount] = {};
};
