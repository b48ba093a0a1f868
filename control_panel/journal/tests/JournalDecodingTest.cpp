// The journal's arithmetic: ring order, operating time, entry texts and codes.
#include "journal/JournalDecoding.h"

#include <gtest/gtest.h>

namespace {

using Order = std::array<int, AlarmJournal::kEntries>;

// Reading starts at the entry after the position and wraps at 5, so position 2 gives 3, 4, 0, 1,
// 2. A position beyond the ring is not reduced modulo 5: 7 starts at 0, where (7 + 1) % 5 would
// start at 3.
TEST(JournalDecoding, PositionGivesTheRingOrder) {
    const struct {
        std::int32_t position;
        Order order;
    } cases[] = {
        {2, {3, 4, 0, 1, 2}}, {0, {1, 2, 3, 4, 0}}, {3, {4, 0, 1, 2, 3}},
        {4, {0, 1, 2, 3, 4}}, {7, {0, 1, 2, 3, 4}}, {65535, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(JournalDecoding::readingOrder(c.position), c.order);
    }
}

// An entry takes four registers, so entry 4 starts at 243 + 4 * 4 = 259.
TEST(JournalDecoding, EntryRegistersFollowTheRing) {
    EXPECT_EQ(JournalDecoding::entryRegister(0), 243u);
    EXPECT_EQ(JournalDecoding::entryRegister(4), 259u);
}

// The first argument counts units of 256 minutes: 1 * 256 + 44 = 300. Hours are not folded into
// days, and a negative duration carries its sign in both parts, so -61 shows as -1 hour and -01
// minute.
TEST(JournalDecoding, OperatingTimeAndDurations) {
    EXPECT_EQ(JournalDecoding::operatingMinutes(1, 44), 300);
    EXPECT_EQ(JournalDecoding::operatingMinutes(0, 125), 125);
    const struct {
        std::int32_t minutes;
        const char* text;
    } cases[] = {{125, "2 ч : 05 м"}, {300, "5 ч : 00 м"}, {0, "0 ч : 00 м"}, {59, "0 ч : 59 м"},
                 {6001, "100 ч : 01 м"}, {-61, "-1 ч : -01 м"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(JournalDecoding::durationText(c.minutes), QString::fromUtf8(c.text));
    }
}

// Divisor 0 shows the raw number whole; the others divide and keep one decimal, so 1234 / 100
// gives 12.3 and 7 / 1 gives 7.0. The space before the unit stays even when the unit is empty.
TEST(JournalDecoding, ValueTextScalesByTheDivisor) {
    const struct {
        std::int32_t divisor;
        std::int32_t raw;
        const char* unit;
        const char* text;
    } cases[] = {
        {10, 123, "А", "12.3 А"}, {0, 5, "", "5 "},          {0, 250, "%", "250 %"},
        {10, 0, "А", "0.0 А"},    {100, 1234, "кВА", "12.3 кВА"}, {1, 7, "с", "7.0 с"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JournalDecoding::valueText(c.divisor, c.raw, QString::fromUtf8(c.unit)), QString::fromUtf8(c.text));
    }
}

// The registers are the code, the raw value and the entry's age in two parts, the first of them in
// units of 256 minutes. The time shown is the operating time less that age: in the third row 300 -
// 256 = 44 minutes.
TEST(JournalDecoding, EntryTakesNameUnitAndDivisorOfItsAlarmRow) {
    const struct {
        JournalDecoding::EntryRegisters registers;
        std::int32_t operatingMinutes;
        std::int32_t code;
        const char* name;
        const char* time;
        const char* value;
    } cases[] = {
        {{0, 123, 0, 0}, 125, 0, "максимальный ток фазы", "2 ч : 05 м", "12.3 А"},
        {{1, 5, 0, 60}, 300, 1, "Тепловая перегрузка", "4 ч : 00 м", "5 "},
        {{31, 0, 1, 0}, 300, 31, "Пуска не будет", "0 ч : 44 м", "0 "},
        {{13, 25, 0, 0}, 61, 13, "Изоляция обмоток", "1 ч : 01 м", "2.5 МОм"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const JournalEntry entry = JournalDecoding::entry(c.registers, c.operatingMinutes);
        EXPECT_EQ(entry.code, c.code);
        EXPECT_EQ(entry.name, QString::fromUtf8(c.name));
        EXPECT_EQ(entry.timeText, QString::fromUtf8(c.time));
        EXPECT_EQ(entry.valueText, QString::fromUtf8(c.value));
    }
}

// Code 31 still has a row in the test above, 32 does not. The entry then reports -1 instead of the
// code that was read, and the raw value 1 leaves no text either.
TEST(JournalDecoding, CodesWithoutAnAlarmRowLeaveTheEntryEmpty) {
    for (const std::int32_t code : {32, 40, 65535, -1}) {
        SCOPED_TRACE(code);
        const JournalEntry entry = JournalDecoding::entry({code, 1, 0, 0}, 100);
        EXPECT_FALSE(entry.isValid());
        EXPECT_EQ(entry.code, -1);
        EXPECT_TRUE(entry.name.isEmpty() && entry.timeText.isEmpty() && entry.valueText.isEmpty());
    }
}

// Slots 0, 2 and 3 keep their defaults and drop out. The result follows the slots, not the codes,
// so code 3 from slot 1 comes before code 2 from slot 4.
TEST(AlarmJournal, ValidEntriesKeepTheReadingOrder) {
    AlarmJournal journal;
    journal.entries[1] = JournalDecoding::entry({3, 1, 0, 0}, 0);
    journal.entries[4] = JournalDecoding::entry({2, 1, 0, 0}, 0);
    const auto valid = journal.validEntries();
    ASSERT_EQ(valid.size(), 2u);
    EXPECT_EQ(valid[0].code, 3);
    EXPECT_EQ(valid[1].code, 2);
}

} // namespace
