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

    bool isValid() const { return code != -1; }
};
