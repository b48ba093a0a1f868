/*
 * Checks which rows, lamp state and mask follow from a state word, an alarm word and the no-start
 * flag. Tracked feeds them to a tracker, packs the outcome into a reading and sends it through the
 * real presenter into a recording view. Tracker and presenter live as long as the Tracked object,
 * so successive updates in a test build on each other. Value formatting is also tested directly.
 */
#include "live/AlarmTracker.h"
#include "session/MainWindowControls.h"
#include "session/ReadingPresenter.h"
#include "RecordingView.h"
#include "VKP417DLL.h"

#include <QTime>
#include <gtest/gtest.h>
#include <map>

namespace {

// The relay's alarm value registers as a table; a register missing from it fails to read.
struct Relay {
    std::map<std::uint32_t, std::int32_t> values;
    std::vector<std::uint32_t> reads;

    AlarmTracker::ValueReader reader() {
        // The reader keeps a pointer to this Relay, which must therefore neither move nor end
        // before the tracker using it.
        return [this](std::uint32_t reg) -> std::optional<std::int32_t> {
            // Noted before the lookup, so failed reads are listed too.
            reads.push_back(reg);
            const auto found = values.find(reg);
            return found == values.end() ? std::nullopt : std::optional(found->second);
        };
    }
};

// The tracker's list as the main window shows it, a reading after each update.
class Tracked {
public:
    RecordingView view;
    Relay relay;
    std::uint32_t mask = 0;

    void update(std::uint32_t stateWord, std::uint32_t alarmWord, bool noStart) {
        tracker_.update(stateWord, alarmWord, noStart);
        mask = tracker_.mask();
        // The epoch keeps its default, so only the first update resets the view and later ones are
        // shown as differences.
        RelayReading reading;
        reading.alarms = tracker_.alarms();
        reading.alarmLamp = tracker_.lamp();
        reading.alarmMask = mask;
        presenter_.present(std::make_shared<const RelayReading>(reading));
    }

private:
    // Members are built in declaration order, so `relay` and `view` above exist before the tracker
    // and presenter that refer to them.
    AlarmTracker tracker_{relay.reader()};
    ReadingPresenter presenter_{view};
};

TEST(AlarmTracker, NewAlarmAddsARowWithValueAndTimeOnTop) {
    Tracked t;
    // Register 300 belongs to bit 0 and 302 to bit 2. Both count tenths, so 123 reads as 12.3 and
    // 45 as 4.5.
    t.relay.values = {{300, 123}, {302, 45}};
    t.update(1, 1, false);
    ASSERT_EQ(t.view.rows.size(), 1u);
    const AlarmRow& row = t.view.rows[0];
    EXPECT_EQ(row.number, QStringLiteral("1"));
    EXPECT_EQ(row.name, QStringLiteral("максимальный ток фазы"));
    EXPECT_EQ(row.code, QStringLiteral("Ai^"));
    EXPECT_EQ(row.value, QStringLiteral("12.3 А"));
    EXPECT_TRUE(QTime::fromString(row.time, QStringLiteral("HH:mm:ss")).isValid());
    EXPECT_EQ(t.mask, 1u);
    EXPECT_TRUE(t.view.lamps[MainWindowControl::alarmLamp]);

    t.update(1, 1, false); // the same word again: nothing added, nothing read
    EXPECT_EQ(t.view.rows.size(), 1u);
    EXPECT_EQ(t.relay.reads.size(), 1u);

    // 5 sets bits 0 and 2; a row's number is its bit plus one, hence rows 1 and 3.
    t.update(1, 5, false);
    EXPECT_EQ(t.view.rowNumbers(), (QStringList{"3", "1"}));
    EXPECT_EQ(t.view.rows[0].value, QStringLiteral("4.5 А"));
    EXPECT_EQ(t.mask, 5u);

    t.update(1, 4, false); // alarm 1 ended
    EXPECT_EQ(t.view.rowNumbers(), (QStringList{"3"}));
    EXPECT_EQ(t.mask, 4u);
}

TEST(AlarmTracker, HigherRowsOfOneRunStandAbove) {
    Tracked t;
    t.update(1, (1u << 20) | (1u << 16), false);
    EXPECT_EQ(t.view.rowNumbers(), (QStringList{"21", "17"}));
    EXPECT_TRUE(t.relay.reads.empty()); // rows without a register read nothing
    EXPECT_EQ(t.view.rows[0].value, QStringLiteral("Нет"));
}

TEST(AlarmTracker, StateBitClearEmptiesTheListWhateverTheAlarmWord) {
    Tracked t;
    // No register has a value here, yet both rows are listed: a failed read does not suppress an
    // alarm.
    t.update(1, 5, false);
    ASSERT_EQ(t.view.rows.size(), 2u);
    t.update(0, 0xFFFFFFFF, false);
    EXPECT_TRUE(t.view.rows.empty());
    EXPECT_EQ(t.mask, 0u);
    EXPECT_FALSE(t.view.lamps[MainWindowControl::alarmLamp]);
}

TEST(AlarmTracker, NoStartListsItsRowWithTheLampOff) {
    Tracked t;
    // Both words are zero, so the row comes from the flag alone; row 32 matches bit 31 of the
    // mask.
    t.update(0, 0, true);
    ASSERT_EQ(t.view.rows.size(), 1u);
    EXPECT_EQ(t.view.rows[0].number, QStringLiteral("32"));
    EXPECT_EQ(t.view.rows[0].name, QStringLiteral("Пуска не будет"));
    EXPECT_EQ(t.view.rows[0].code, QStringLiteral("id1,2"));
    EXPECT_EQ(t.view.rows[0].value, QStringLiteral("Нет"));
    EXPECT_FALSE(t.view.lamps[MainWindowControl::alarmLamp]);
    EXPECT_EQ(t.mask, 1u << 31);
}

TEST(AlarmTracker, ValueTexts) {
    struct Case {
        int row;
        std::optional<std::int32_t> value;
        const char* text;
    };
    // A missing value gives "err" for row 6 but "Нет" for row 14. Row 1 has no unit, and its text
    // keeps the trailing space.
    const Case cases[] = {
        {3, 250, "250 %"}, {1, 7, "7 "}, {0, 123, "12.3 А"}, {13, 55, "5.5 МОм"},
        {6, std::nullopt, "err"}, {14, std::nullopt, "Нет"}, {10, 180, "180 В"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        EXPECT_EQ(AlarmTracker::valueText(dll_nErrInfo[c.row], c.value), QString::fromUtf8(c.text));
    }
}

TEST(AlarmTracker, FailedValueReadShowsErr) {
    Tracked t;
    // Bit 6 is row 7, whose value is asked for once, from register 306.
    t.update(1, 1u << 6, false);
    ASSERT_EQ(t.view.rows.size(), 1u);
    EXPECT_EQ(t.view.rows[0].number, QStringLiteral("7"));
    EXPECT_EQ(t.view.rows[0].value, QStringLiteral("err"));
    EXPECT_EQ(t.relay.reads, (std::vector<std::uint32_t>{306}));
}

} // namespace
