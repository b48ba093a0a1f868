#pragma once
// What the monitor keeps of a relay's journal between two reads (and across restarts): the entries it has
// published that the relay still holds, each where the relay keeps it, and the relay's trip counter then.

#include <cstdint>
#include <optional>
#include <vector>

struct KnownJournal {
    // An alarm as the relay keeps it: the same alarm reads the same again, except that its stamp may come one
    // minute early when the operating-time clock moved on between the reads of the time and of the entry.
    struct Entry {
        std::int32_t ring = 0;  // 0-4
        std::int32_t code = 0;  // the alarm's row in the alarm table
        std::int32_t value = 0; // as the relay recorded it, before its divisor
        std::int32_t stamp = 0; // the moment on the operating-time clock, minutes
        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> entries; // by ring position, at most one a position
    std::optional<std::int32_t> trips; // register 197 at the last read that answered it
    bool operator==(const KnownJournal&) const = default;
};
