/*
 * Checks three small pieces behind the archive browser: the alarm history built from records, the
 * enabled buttons for a recording state, and the interval read from typed digits. The history
 * tests feed hand-made alarm masks and expect a row where a bit goes from clear to set. The other
 * two run through tables of cases.
 */
#include "browser/AlarmHistory.h"
#include "browser/RecordInterval.h"
#include "browser/RecordingButtons.h"

#include <gtest/gtest.h>

namespace {

// A record with link at a second of the day, the rest zero; 3662 becomes 01:01:02.
_tagSTRUCT_DATA masked(int seconds, std::uint32_t mask) {
    _tagSTRUCT_DATA record{};
    record.nLink = 1;
    record.nHour = std::uint16_t(seconds / 3600);
    record.nMinute = std::uint16_t(seconds / 60 % 60);
    record.nSecond = std::uint16_t(seconds % 60);
    record.nAlarmMask = mask;
    return record;
}

TEST(AlarmHistoryTest, AnAlarmSetClearedAndSetAgainGivesTwoRows) {
    const auto rows = AlarmHistory::build({masked(10, 0), masked(3600 + 62, 1u << 1), masked(3700, 0),
                                           masked(7322, 1u << 1), masked(7323, 1u << 1)});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, "2");
    EXPECT_EQ(rows[0].name, "Тепловая перегрузка");
    EXPECT_EQ(rows[0].code, "Adt");
    EXPECT_EQ(rows[0].time, "01:01:02");
    EXPECT_EQ(rows[1].time, "02:02:02");
}

TEST(AlarmHistoryTest, AlarmsOfOneRecordInBitOrderAndEndsAddNothing) {
    // Bit 23 stays set in the second record, so that record adds a row for bit 31 alone: two rows
    // and one make three.
    const auto rows = AlarmHistory::build(
        {masked(0, (1u << 23) | (1u << 2)), masked(5, (1u << 23) | (1u << 31)), masked(6, 0)});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].alarm, 2);
    EXPECT_EQ(rows[0].code, "A0i");
    EXPECT_EQ(rows[1].alarm, 23);
    EXPECT_EQ(rows[1].name, "Обрыв фазы");
    EXPECT_EQ(rows[2].alarm, 31);
    EXPECT_EQ(rows[2].number, "32");
    EXPECT_EQ(rows[2].time, "00:00:05");
}

TEST(AlarmHistoryTest, NoAlarmsNoRows) {
    // The list begins with a record without link, which must not give a row either.
    auto first = masked(0, 0);
    first.nLink = 0;
    EXPECT_TRUE(AlarmHistory::build({first, masked(1, 0), masked(2, 0)}).empty());
    EXPECT_TRUE(AlarmHistory::build({}).empty());
}

TEST(RecordingButtonsTest, EnableTable) {
    struct Case {
        std::int32_t state;
        RecordingButtons buttons;
    };
    for (const Case& c : {Case{0, {true, false, false}}, Case{1, {false, true, true}}, Case{3, {false, true, false}},
                          Case{2, {true, false, false}}}) {
        // Names the state in a failure message, since the cases share one assertion.
        SCOPED_TRACE(c.state);
        EXPECT_EQ(RecordingButtons::forState(c.state), c.buttons);
    }
}

TEST(RecordIntervalTest, TypedNumbersAreClampedToOneSecondToADay) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> seconds;
    };
    // The 23-digit text exceeds even 64 bits and must still end at the upper limit instead of
    // wrapping or being refused. Empty text is the one case without a number.
    for (const Case& c : {Case{"0", 1u}, Case{"1", 1u}, Case{"60", 60u}, Case{"86400", 86400u}, Case{"86401", 86400u},
                          Case{"100000", 86400u}, Case{"000", 1u}, Case{"99999999999999999999999", 86400u},
                          Case{"", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RecordInterval::fromText(c.text), c.seconds);
    }
}

} // namespace
