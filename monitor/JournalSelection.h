#pragma once
// Which entries of a journal just read are new against what the monitor kept of the relay's journal, how
// many alarms the relay could not keep since then, and what to keep now. An entry whose request failed is
// neither new nor forgotten: what was kept for its ring position stays, and it is judged at the next read.

#include "KnownJournal.h"
#include "journal/AlarmJournal.h"

#include <optional>
#include <vector>

namespace JournalSelection {

constexpr std::int32_t kStampSlack = 1; // minutes
constexpr std::int32_t kTripCounterModulo = 65536;

struct Outcome {
    std::vector<JournalEntry> fresh;  // oldest first
    std::optional<std::int32_t> lost; // alarms beyond the five the journal keeps; unknown without both counters
    // More alarms came than the journal keeps, or, without the counter, nothing read is known any more, so
    // some may have been lost.
    bool overflow = false;
    KnownJournal next;
};

// `journal` must have its operating time read (its stamps are nothing otherwise); `trips` is register 197
// when the relay answered it.
Outcome select(const AlarmJournal& journal, std::optional<std::int32_t> trips, const KnownJournal& known);

} // namespace JournalSelection
