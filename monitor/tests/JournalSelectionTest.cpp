// Which entries of a journal read are new, what the relay could not keep, and when the journal is read.
#include "JournalSchedule.h"
#include "JournalSelection.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

// Checks, as tables of cases, which entries of a journal read are new, how many alarms were lost
// and when a read is due. For the first two, journalOf builds a full AlarmJournal from a short
// list, JournalSelection::select compares it with a KnownJournal, and freshOf brings the result
// into a form that can be compared. Those cases stand alone, while the steps of a schedule case
// run in order on one JournalSchedule and depend on the steps before. PrintTo is found by
// googletest through the type of its argument, so it stands outside the unnamed namespace and
// makes a failed comparison readable.
void PrintTo(const KnownJournal::Entry& entry, std::ostream* out) {
    *out << "{ring " << entry.ring << ", code " << entry.code << ", value " << entry.value << ", stamp " << entry.stamp
         << '}';
}

namespace {

using Known = KnownJournal::Entry;

// `answered` comes last with a default, so a case spells it out only for a place that gave no
// answer; code, value and stamp are then ignored.
struct Read {
    int ring;
    int code; // -1: an empty place of the ring
    int value;
    int stamp;
    bool answered = true;
};

// The places of the ring in the order given; the places not given follow, read and empty.
AlarmJournal journalOf(std::vector<Read> reads) {
    // Tops the list up to kEntries places. A case must name each ring position at most once and
    // within the ring, or the list grows longer than kEntries. Given 0 and 4, the order becomes 0,
    // 4, 1, 2, 3.
    for (int ring = 0; ring < AlarmJournal::kEntries; ++ring)
        if (std::none_of(reads.begin(), reads.end(), [&](const Read& read) { return read.ring == ring; }))
            reads.push_back({ring, -1, 0, 0});
    AlarmJournal journal;
    journal.operatingTimeRead = true;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        JournalEntry& entry = journal.entries[i];
        entry.ringPosition = reads[i].ring;
        entry.read = reads[i].answered;
        // An unanswered place and an empty one both stay without code, value and stamp; `read`
        // alone tells them apart, and select treats them differently.
        if (!reads[i].answered || reads[i].code < 0)
            continue;
        entry.code = reads[i].code;
        entry.rawValue = reads[i].value;
        entry.stampMinutes = reads[i].stamp;
    }
    return journal;
}

// Keeps the order of the outcome, so comparing the result also checks that new entries come oldest
// first.
std::vector<Known> freshOf(const JournalSelection::Outcome& outcome) {
    std::vector<Known> fresh;
    for (const JournalEntry& entry : outcome.fresh)
        fresh.push_back({entry.ringPosition, entry.code, entry.rawValue, entry.stampMinutes});
    return fresh;
}

TEST(JournalSelection, TellsNewEntriesByPlaceCodeValueAndStamp) {
    const KnownJournal known{{{0, 2, 5, 900}, {4, 0, 123, 1000}}, std::nullopt};
    struct Case {
        const char* what;
        std::vector<Read> read;
        std::vector<Known> fresh;
        std::vector<Known> kept;
    };
    // Stamps one minute apart are the same alarm (999 or 901 against 1000 or 900), two minutes
    // apart are not (1002 against 1000). A match keeps the old stamp, not the one just read, so
    // small shifts cannot add up over many reads. New entries are ordered by stamp, and within one
    // minute in reverse of the reading order; kept entries are ordered by ring position.
    const Case cases[] = {
        {"the same journal again", {{4, 0, 123, 1000}, {0, 2, 5, 900}}, {}, known.entries},
        {"the stamp a minute early (the clock moved between the reads)",
         {{4, 0, 123, 999}, {0, 2, 5, 901}}, {}, known.entries},
        {"one new alarm in a free place", {{3, 1, 7, 1100}, {4, 0, 123, 1000}, {0, 2, 5, 900}},
         {{3, 1, 7, 1100}}, {{0, 2, 5, 900}, {3, 1, 7, 1100}, {4, 0, 123, 1000}}},
        {"a new alarm of the same code and value two minutes on: the ring came round", {{4, 0, 123, 1002}},
         {{4, 0, 123, 1002}}, {{4, 0, 123, 1002}}},
        {"another value at the same place and moment", {{4, 0, 124, 1000}}, {{4, 0, 124, 1000}}, {{4, 0, 124, 1000}}},
        {"another place", {{1, 0, 123, 1000}}, {{1, 0, 123, 1000}}, {{1, 0, 123, 1000}}},
        {"an unanswered place keeps what was kept there and is not new",
         {{4, 0, 0, 0, false}, {0, 2, 5, 900}}, {}, known.entries},
        {"an unanswered free place is nothing", {{3, 0, 0, 0, false}, {4, 0, 123, 1000}}, {}, {{4, 0, 123, 1000}}},
        {"an emptied place forgets its entry", {{4, -1, 0, 0}, {0, 2, 5, 900}}, {}, {{0, 2, 5, 900}}},
        {"new ones oldest first", {{2, 5, 1, 1300}, {3, 6, 2, 1200}, {4, 0, 123, 1000}},
         {{3, 6, 2, 1200}, {2, 5, 1, 1300}}, {{2, 5, 1, 1300}, {3, 6, 2, 1200}, {4, 0, 123, 1000}}},
        {"new ones of one minute: the journal reads newest first", {{2, 5, 1, 1300}, {3, 6, 2, 1300}},
         {{3, 6, 2, 1300}, {2, 5, 1, 1300}}, {{2, 5, 1, 1300}, {3, 6, 2, 1300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JournalSelection::Outcome outcome = JournalSelection::select(journalOf(c.read), std::nullopt, known);
        EXPECT_EQ(freshOf(outcome), c.fresh);
        EXPECT_EQ(outcome.next.entries, c.kept);
    }
}

TEST(JournalSelection, CountsTheAlarmsTheJournalCouldNotKeep) {
    // Five new entries fill the whole ring and leave nothing known in it; in oneNew the known
    // entry still stands at position 4.
    const std::vector<Read> fiveNew{{0, 1, 1, 10}, {1, 1, 2, 11}, {2, 1, 3, 12}, {3, 1, 4, 13}, {4, 1, 5, 14}};
    const std::vector<Read> oneNew{{0, 1, 1, 10}, {4, 0, 123, 1}};
    const KnownJournal withCounter{{{4, 0, 123, 1}}, 100};
    const KnownJournal withoutCounter{{{4, 0, 123, 1}}, std::nullopt};
    struct Case {
        const char* what;
        std::vector<Read> read;
        std::optional<std::int32_t> trips;
        KnownJournal known;
        std::optional<std::int32_t> lost;
        bool overflow;
        std::optional<std::int32_t> keptTrips;
    };
    // Lost is the counter's advance less the new entries: 108 - 100 = 8, less 5 leaves 3. The
    // counter wraps after 65535, so from 65534 to 4 is 6 steps and 1 lost; to 2 it is 4 steps,
    // fewer than the 5 new entries, and the result stays at 0. Without both counter values the
    // number is unknown, and overflow is reported when something was known before and none of it
    // is left. A missing counter leaves the kept one at 100.
    const Case cases[] = {
        {"one came", oneNew, 101, withCounter, 0, false, 101},
        {"five came", fiveNew, 105, withCounter, 0, false, 105},
        {"eight came", fiveNew, 108, withCounter, 3, true, 108},
        {"the counter wrapped", fiveNew, 2, {{}, 65534}, 0, false, 2},
        {"the counter wrapped past five", fiveNew, 4, {{}, 65534}, 1, true, 4},
        {"no counter now: the ring cannot tell", fiveNew, std::nullopt, withCounter, std::nullopt, true, 100},
        {"no counter before", fiveNew, 108, withoutCounter, std::nullopt, true, 108},
        {"no counter, something known still there", oneNew, std::nullopt, withoutCounter, std::nullopt, false,
         std::nullopt},
        {"the first read ever", fiveNew, 108, {}, std::nullopt, false, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JournalSelection::Outcome outcome = JournalSelection::select(journalOf(c.read), c.trips, c.known);
        EXPECT_EQ(outcome.lost, c.lost);
        EXPECT_EQ(outcome.overflow, c.overflow);
        EXPECT_EQ(outcome.next.trips, c.keptTrips);
    }
}

TEST(JournalSchedule, ReadsOnAnswerAfterAlarmsAndEveryInterval) {
    using namespace std::chrono_literals;
    // An hour past the clock's epoch, so no step falls on a default time_point.
    const JournalSchedule::Clock::time_point t0{std::chrono::hours(1)};
    // `answered`, `lost` and `raised` are what due() is told in the step, `due` is the answer
    // expected, and `complete` goes to readDone() only when a read was due.
    struct Step {
        std::chrono::seconds at;
        bool answered, lost, raised;
        bool due;
        bool complete = true; // of the read when due
    };
    struct Case {
        const char* what;
        std::chrono::minutes interval;
        std::vector<Step> steps;
    };
    // The interval ends exactly on its minute: not due at 599 s, due at 600 s. An incomplete read
    // is due again after 60 s even with no interval, unless an alarm comes first. A lost relay
    // makes the journal due again, but the read waits for an answer: lost at 20 s, read at 30 s.
    const Case cases[] = {
        {"not before the relay answers, then at once", 10min,
         {{0s, false, false, false, false}, {1s, true, false, false, true}, {2s, true, false, false, false}}},
        {"after an alarm raised", 10min, {{0s, true, false, false, true}, {5s, true, false, true, true}, {6s, true, false, false, false}}},
        {"the interval", 10min, {{0s, true, false, false, true}, {599s, true, false, false, false}, {600s, true, false, false, true}}},
        {"no interval: alarms only", 0min, {{0s, true, false, false, true}, {7200s, true, false, false, false},
                                            {7201s, true, false, true, true}}},
        {"again once a lost relay answers", 0min, {{0s, true, false, false, true}, {20s, false, true, false, false},
                                                   {21s, false, false, false, false}, {30s, true, false, false, true}}},
        {"an incomplete read is tried again after the pause, not every cycle", 0min,
         {{0s, true, false, false, true, false}, {59s, true, false, false, false}, {60s, true, false, false, true}}},
        {"an alarm does not wait for the pause", 0min,
         {{0s, true, false, false, true, false}, {1s, true, false, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalSchedule schedule(c.interval);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.at.count());
            const bool due = schedule.due(step.answered, step.lost, step.raised, t0 + step.at);
            EXPECT_EQ(due, step.due);
            // The interval and the pause count from the time given here, and an incomplete read
            // chooses the pause.
            if (due)
                schedule.readDone(step.complete, t0 + step.at);
        }
    }
}

} // namespace
