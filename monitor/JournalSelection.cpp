/*
 * Compares a journal just read with the kept one and yields the new entries, the loss and the
 * state to keep next. select() walks the entries once, building the fresh list and the next kept
 * state side by side, then orders both and lets judgeLoss() compare the trip counters. It changes
 * none of its inputs; the caller has to adopt the returned state.
 */
#include "JournalSelection.h"

#include <algorithm>
#include <cstdlib>

namespace JournalSelection {
namespace {

KnownJournal::Entry kept(const JournalEntry& entry) {
    return {entry.ringPosition, entry.code, entry.rawValue, entry.stampMinutes};
}

// Ring, code and raw value must agree exactly, the stamp within a minute: a kept 1000 matches 999
// to 1001.
const KnownJournal::Entry* match(const JournalEntry& entry, const KnownJournal& known) {
    const auto same = [&](const KnownJournal::Entry& k) {
        return k.ring == entry.ringPosition && k.code == entry.code && k.value == entry.rawValue &&
               std::abs(k.stamp - entry.stampMinutes) <= kStampSlack;
    };
    const auto found = std::find_if(known.entries.begin(), known.entries.end(), same);
    return found == known.entries.end() ? nullptr : &*found;
}

const KnownJournal::Entry* keptAt(std::int32_t ring, const KnownJournal& known) {
    const auto found = std::find_if(known.entries.begin(), known.entries.end(),
                                    [&](const KnownJournal::Entry& k) { return k.ring == ring; });
    return found == known.entries.end() ? nullptr : &*found;
}

void judgeLoss(Outcome& outcome, std::optional<std::int32_t> trips, const KnownJournal& known) {
    if (trips && known.trips) {
        // The counter wraps at 65536, and % keeps the sign in C++, hence the second step: from
        // 65534 to 4 is -65530, then 6 alarms, so one is lost beyond the five kept. Exactly five
        // is no overflow.
        const std::int32_t came = ((*trips - *known.trips) % kTripCounterModulo + kTripCounterModulo) % kTripCounterModulo;
        outcome.lost = std::max(0, came - AlarmJournal::kEntries);
        outcome.overflow = came > AlarmJournal::kEntries;
        return;
    }
    // With nothing kept before, as at a first read, five new entries say nothing about a loss.
    outcome.overflow = !known.entries.empty() && outcome.fresh.size() == std::size_t(AlarmJournal::kEntries);
}

} // namespace

Outcome select(const AlarmJournal& journal, std::optional<std::int32_t> trips, const KnownJournal& known) {
    Outcome outcome;
    for (const JournalEntry& entry : journal.entries) {
        if (!entry.read) {
            if (const KnownJournal::Entry* before = keptAt(entry.ringPosition, known))
                outcome.next.entries.push_back(*before);
            continue;
        }
        if (!entry.isValid())
            continue;
        const KnownJournal::Entry* before = match(entry, known);
        // A matched entry keeps its old stamp, so a one-minute wobble neither changes the kept
        // state nor shifts the stamp later reads are compared with.
        outcome.next.entries.push_back(before ? *before : kept(entry));
        if (!before)
            outcome.fresh.push_back(entry);
    }
    // KnownJournal compares its entries in order, so a fixed order by ring keeps equal journals
    // equal.
    std::sort(outcome.next.entries.begin(), outcome.next.entries.end(),
              [](const auto& a, const auto& b) { return a.ring < b.ring; });
    // The journal reads newest first; alarms of one minute keep that order, turned round.
    std::reverse(outcome.fresh.begin(), outcome.fresh.end());
    std::stable_sort(outcome.fresh.begin(), outcome.fresh.end(),
                     [](const JournalEntry& a, const JournalEntry& b) { return a.stampMinutes < b.stampMinutes; });
    judgeLoss(outcome, trips, known);
    // An unanswered counter leaves the old one in place, so the next difference spans both reads.
    outcome.next.trips = trips ? trips : known.trips;
    return outcome;
}

} // namespace JournalSelection
