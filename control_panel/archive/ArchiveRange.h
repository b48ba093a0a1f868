#pragma once
// A range of the seconds of the day, both ends included: the records a dump or an export of the browser's
// shown time keeps.

#include "archive/ArchiveRecord.h"

struct ArchiveRange {
    static constexpr int kLastSecond = 24 * 3600 - 1;

    int from = 0;
    int to = kLastSecond;

    static int secondOf(const _tagSTRUCT_DATA& record) {
        return record.nHour * 3600 + record.nMinute * 60 + record.nSecond;
    }
    bool covers(const _tagSTRUCT_DATA& record) const {
        const int second = secondOf(record);
        return from <= second && second <= to;
    }
};
