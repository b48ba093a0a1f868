#pragma once
// One read of a relay's journal as the sinks get it: the journal as read, the entries never published
// before, and what the relay's trip counter says of alarms it could not keep.

#include "journal/AlarmJournal.h"

#include <QDateTime>
#include <optional>
#include <vector>

struct JournalNews {
    QDateTime time;                     // the PC's clock at the read
    AlarmJournal journal;               // in reading order; an entry's `read` says whether the relay answered it
    std::vector<JournalEntry> fresh;    // oldest first
    std::optional<std::int32_t> trips;  // register 197, when the relay answered it
    std::optional<std::int32_t> lost;   // alarms beyond the five the journal keeps; unknown without the counter
    bool overflow = false;              // more came than the journal keeps, or may have
};
