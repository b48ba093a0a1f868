#pragma once

#include "journal/JournalEntry.h"

#include <array>
#include <cstdint>
#include <vector>

// What one read-out of the relay's journal brings: five entries in the order they were read, and the
// device facts read alongside (0 for a fact whose read failed).
struct AlarmJournal {
    static constexpr int kEntries = 5;

    std::array<JournalEntry, kEntries> entries;
    std::int32_t position = 0;         // register 147
    std::int32_t firmwareVersion = 0;  // the version register
    std::int32_t operatingMinutes = 0; // registers 98 and 99
    std::int32_t deviceAddress = 0;    // the slave address in use when the read-out started
    bool positionRead = false;         // the relay answered each of these; a fact it did not answer stays 0
    bool operatingTimeRead = false;

    // The entries the report lists, in reading order.
    std::vector<JournalEntry> validEntries() const;
};
