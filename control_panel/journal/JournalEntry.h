#pragma once

#include <QString>
#include <cstdint>

// One alarm of the relay's journal as the report shows it. An entry that was not read, or whose code has
// no row in the alarm table, keeps its empty value: empty texts and code -1.
struct JournalEntry {
    QString name;      // the alarm's name from its row of the alarm table
    QString timeText;  // the moment of the alarm on the operating-time clock, "%d ч : %.2d м"
    QString valueText; // the value recorded with the alarm, with its unit
    std::int32_t code = -1;
    // What the relay keeps of it, for a program that tells one alarm from another across read-outs.
    std::int32_t rawValue = 0;     // E1, before its divisor
    std::int32_t stampMinutes = 0; // the moment on the operating-time clock: the operating time less E2 × 256 + E3
    std::int32_t ringPosition = -1; // 0-4, where the relay keeps it
    bool read = false;             // the relay answered its request (a valid code or not)

    bool isValid() const { return code != -1; }
};
