#pragma once
// The arithmetic of the relay's journal registers: which ring positions are read in which order, the
// operating time, and the texts of one entry.

#include "journal/AlarmJournal.h"

#include <array>
#include <cstdint>

namespace JournalDecoding {

constexpr std::uint32_t kPositionRegister = 147;
constexpr std::uint32_t kOperatingTimeRegister = 98; // and 99
constexpr std::uint32_t kFirstEntryRegister = 243;
constexpr int kEntryRegisters = 4;
constexpr int kTextLimit = 127; // a text of the report is at most 127 characters (bytes in code page 1251)

using EntryRegisters = std::array<std::int32_t, kEntryRegisters>;

// The ring positions 0-4 in reading order: from the one after `position` on, wrapping at 5; a position of
// 4 or more starts at 0.
std::array<int, AlarmJournal::kEntries> readingOrder(std::int32_t position);

// The first register of the entry at a ring position.
std::uint32_t entryRegister(int ringPosition);

// Minutes of operation from registers 98 and 99 as read: R98 × 256 + R99.
std::int32_t operatingMinutes(std::int32_t r98, std::int32_t r99);

// "%d ч : %.2d м" with the hours and the minutes (truncated towards zero).
QString durationText(std::int32_t minutes);

// The value with its unit: one decimal after division when the divisor is above 0, else the whole number.
QString valueText(std::int32_t divisor, std::int32_t raw, const QString& unit);

// The entry of four registers E0-E3: code, value, and the alarm's age in minutes as E2 × 256 + E3. A code
// without a row in the alarm table gives the empty entry.
JournalEntry entry(const EntryRegisters& registers, std::int32_t operatingMinutes);

} // namespace JournalDecoding
