#pragma once
// The alarms that appeared in a loaded file: one row each time an alarm's bit becomes set in the records'
// alarm masks, with the alarm's number, name and code (row of dll_nErrInfo) and the record's time. The end
// of an alarm adds no row.

#include "archive/ArchiveRecord.h"

#include <QString>
#include <vector>

struct AlarmHistoryRow {
    int alarm = 0; // row of dll_nErrInfo
    QString number;
    QString name;
    QString code;
    QString time;
};

class AlarmHistory {
public:
    static std::vector<AlarmHistoryRow> build(const std::vector<_tagSTRUCT_DATA>& records);
};
