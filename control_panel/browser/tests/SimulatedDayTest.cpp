/*
 * Records half an hour of a simulated relay, with the link broken for one minute, and checks the
 * records against what a panel would have stored. The recording is made once and shared by all
 * tests, which only read it. One test runs a second relay model alongside as a reference; the
 * others look at times, link flags, currents and alarm masks.
 */
#include "SimulatedDay.h"
#include "RelayModel.h"
#include "SettingsTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr std::uint32_t kLostLinkBit = 1u << 14;
constexpr int kBreakFrom = 600;
constexpr int kBreakTo = 660;

// The break lies well inside the half hour, so there are linked records both before and after it.
SimulatedDayPlan halfHour() {
    SimulatedDayPlan plan;
    plan.pluginDir = VKP_PLUGIN_DIR;
    plan.seconds = 1800;
    plan.breaks = {{kBreakFrom, kBreakTo}};
    return plan;
}

const std::vector<_tagSTRUCT_DATA>& recorded() {
    // Built on first use and then kept, so the 1800 s are simulated only once per run.
    static const std::vector<_tagSTRUCT_DATA> records = SimulatedDay::record(halfHour());
    return records;
}

bool inBreak(int second) {
    // The end is exclusive: second 659 is still without link and 660 has it again.
    return second >= kBreakFrom && second < kBreakTo;
}

TEST(SimulatedDayTest, OneRecordEverySecondLinkedOutsideTheBreakOnly) {
    const auto& records = recorded();
    ASSERT_EQ(records.size(), 1800u);
    for (int second = 0; second < 1800; ++second) {
        SCOPED_TRACE(second);
        const _tagSTRUCT_DATA& r = records[size_t(second)];
        ASSERT_EQ(r.nHour * 3600 + r.nMinute * 60 + r.nSecond, second);
        ASSERT_EQ(r.nLink, inBreak(second) ? 0 : 1);
    }
}

// Each linked record holds the relay's measurement registers 100-119 as they stood at the end of its second;
// a broken link keeps the last values.
TEST(SimulatedDayTest, RecordsHoldTheRelaysRegistersAndKeepThemWhileTheLinkIsBroken) {
    const auto& records = recorded();
    ASSERT_EQ(records.size(), 1800u);
    SettingsTable table;
    std::string why;
    ASSERT_TRUE(table.load(VKP_PLUGIN_DIR, "VKP417L", 0, why)) << why;
    // Needs the seed of the recorded plan, or the two relays would drift apart and the exact
    // comparison would fail.
    RelayModel relay(table, true, halfHour().seed, Scenario::Alarms);
    for (int second = 0; second < 1800; ++second) {
        // Four steps of 0.25 s make one second. The relay is advanced during the break too,
        // because it goes on running while nobody reads it, and the records after the break must
        // match its later state.
        for (int cycle = 0; cycle < 4; ++cycle)
            relay.advance(0.25);
        SCOPED_TRACE(second);
        const _tagSTRUCT_DATA& r = records[size_t(second)];
        const _tagSTRUCT_DATA& shown = inBreak(second) ? records[size_t(kBreakFrom - 1)] : r;
        for (int element = 0; element < 20; ++element)
            ASSERT_EQ(r.nValue[element], inBreak(second) ? shown.nValue[element] : relay.value(100 + element))
                << "element " << element;
    }
}

TEST(SimulatedDayTest, TheMotorRunsAndStopsAndTheRelayTrips) {
    std::set<std::int32_t> currents;
    std::set<std::uint32_t> masks;
    for (const _tagSTRUCT_DATA& r : recorded())
        if (r.nLink == 1) {
            currents.insert(r.nValue[0]);
            masks.insert(r.nAlarmMask);
        }
    ASSERT_FALSE(currents.empty());
    // The set is sorted, so its first element is the least current; zero shows that the motor
    // stood still at some time.
    EXPECT_EQ(*currents.begin(), 0);
    EXPECT_GT(currents.size(), 50u);
    EXPECT_GT(masks.size(), 2u);
    EXPECT_EQ(masks.count(kLostLinkBit), 0u);
}

// As in the panel: the lost link is listed after 10 s without an answer, and no longer once the relay's
// own alarm word is read again.
TEST(SimulatedDayTest, TheLostLinkIsListedAfterTheGraceUntilTheRelayAnswers) {
    const auto& records = recorded();
    ASSERT_EQ(records.size(), 1800u);
    for (int second = 0; second < 1800; ++second) {
        SCOPED_TRACE(second);
        const std::uint32_t mask = records[size_t(second)].nAlarmMask;
        // From 610 to 659 the mask must be the lost-link bit alone, and in the first ten seconds
        // of the break that bit must be absent. Second 660, when the link returns, is left open.
        if (second >= kBreakFrom + 10 && second < kBreakTo) {
            ASSERT_EQ(mask, kLostLinkBit);
        } else if (second != kBreakTo) {
            ASSERT_EQ(mask & kLostLinkBit, 0u);
        }
    }
}

} // namespace
