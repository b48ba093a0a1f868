/*
 * Narrows a read-out's five slots to the entries that carry an alarm code, keeping their reading
 * order.
 */
#include "journal/AlarmJournal.h"

#include <algorithm>

std::vector<JournalEntry> AlarmJournal::validEntries() const {
    std::vector<JournalEntry> valid;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(valid),
                 [](const JournalEntry& entry) { return entry.isValid(); });
    return valid;
}
