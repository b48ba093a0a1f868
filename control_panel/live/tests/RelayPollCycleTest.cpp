// One poll cycle of one relay against the simulator on a line of its own.
#include "PolledLine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

constexpr std::uint32_t kAddress = 1;

// First registers of the requests on the wire, as the line's trace hook saw them.
std::mutex tracedLock;
// The hook is a plain function with no object to write to, so the trace lives at file level. It
// outlasts each test, which is why SetUp empties it.
std::vector<int> traced;

void trace(const std::uint8_t* request, std::int32_t length, const std::uint8_t*, std::int32_t, std::int32_t) {
    // The register stands in bytes 2 and 3, so a shorter request has none to record.
    if (length < 4)
        return;
    const std::lock_guard lock(tracedLock);
    // High byte first: 0x00 and 0xF0 give register 240.
    traced.push_back(request[2] << 8 | request[3]);
}

class RelayPollCycleTest : public testing::Test, protected PolledLine {
protected:
    // The hook is set only once the line is open, and a line that does not open ends the test
    // here, before its body runs.
    void SetUp() override {
        ASSERT_TRUE(open());
        link.setTraceHook(&trace);
        const std::lock_guard lock(tracedLock);
        traced.clear();
    }

    // The first registers of the requests of one more cycle.
    std::vector<int> nextCycle() {
        {
            // The lock has a scope of its own because trace() takes the same mutex during the
            // cycle; holding it across run() would block the hook for good.
            const std::lock_guard lock(tracedLock);
            traced.clear();
        }
        cycle.run(kAddress);
        // The lock is held while the result is copied out, so a hook call cannot change the vector
        // meanwhile.
        const std::lock_guard lock(tracedLock);
        return traced;
    }
};

} // namespace

TEST_F(RelayPollCycleTest, GroupBEveryFourthCycleAndGroupCEveryTwentyFourth) {
    const std::vector<int> groupA{100, 110, 120};
    const std::vector<int> groupsAB{100, 110, 120, 130, 240};
    const std::vector<int> groupsABC{100, 110, 120, 130, 240, 150, 174, 184};
    // Cycles 0 to 48 take in three turns of group C, at 0, 24 and 48, so its period is seen twice.
    for (int n = 0; n < 49; ++n) {
        SCOPED_TRACE(n);
        const std::vector<int> seen = nextCycle();
        // 24 is tested first, since its multiples are multiples of 4 too: cycle 24 expects all
        // eight requests, cycle 28 five and cycle 29 three.
        EXPECT_EQ(seen, n % 24 == 0 ? groupsABC : n % 4 == 0 ? groupsAB : groupA);
    }
}

std::vector<int> listed(const RelayReading& reading) {
    std::vector<int> rows;
    for (const RelayReading::Alarm& alarm : reading.alarms)
        rows.push_back(alarm.index);
    return rows;
}

TEST_F(RelayPollCycleTest, RequestsAreCarriedOutOnTheCyclesThreadBeforeItsNextReads) {
    // The 123 is not read until the last step of this test, where it proves that the cycle went on
    // to its reads after the reset.
    ASSERT_EQ(relay.command("set 100 123"), "ok");
    cycle.requestLostLinkReport();
    EXPECT_TRUE(state.reading()->alarms.empty()) << "nothing happens before the cycle's thread takes the request";
    // The test's thread plays the cycle's thread here: a request is only noted until
    // carryOutRequests() or run() is called.
    const RelayReadingPtr lost = cycle.carryOutRequests();
    ASSERT_TRUE(lost);
    EXPECT_EQ(state.reading(), lost);
    EXPECT_EQ(listed(*lost), std::vector<int>{14});
    EXPECT_EQ(lost->alarmLamp, true);
    // Row index and mask bit are the same number, so index 14 alone gives the mask 1 << 14.
    EXPECT_EQ(state.alarmMask, 1u << 14);
    EXPECT_EQ(lost->link, RelayReading::Link::Lost);
    EXPECT_EQ(lost->absence(0), RelayReading::Absence::LinkLost);
    EXPECT_FALSE(cycle.carryOutRequests()) << "nothing waits any more";

    cycle.requestReset();
    cycle.requestLostLinkReport(); // the stronger request wins; both are carried out once
    cycle.requestReset();
    const RelayReadingPtr again = cycle.carryOutRequests();
    // The list looks just as it did in the earlier reading, row 14 alone, so the higher epoch is
    // what shows that it was made anew.
    EXPECT_EQ(listed(*again), std::vector<int>{14});
    EXPECT_GT(again->epoch, lost->epoch);
    EXPECT_FALSE(cycle.carryOutRequests());

    cycle.requestReset();
    // No carryOutRequests() comes first this time: run() itself takes the waiting reset before it
    // reads, so row 14 is gone and fresh values are there in the same reading.
    const RelayReadingPtr read = cycle.run(kAddress);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->alarms.empty());
    EXPECT_EQ(read->alarmLamp, false);
    EXPECT_EQ(state.alarmMask, 0u);
    EXPECT_EQ(state.measure()[0], 123) << "the cycle read after the reset";
    EXPECT_EQ(read->link, RelayReading::Link::Working);
    EXPECT_TRUE(read->exists(0));
}

// What the reading tells of the relay and of the line after cycles against the simulator.
TEST_F(RelayPollCycleTest, TheReadingHoldsTheCycleWholeWithItsLineStatistics) {
    // One below 25, the first firmware with power values, so element 31 is absent and the reading
    // has no power.
    state.deviceVersion = 24;
    // The values are chosen to show in the scales and absences below. Registers 150 and 151 become
    // the rated currents 20 and 30; the 16 in register 240 is the state word that means high
    // speed, so the current scale is the second of them, 30.
    for (const char* command : {"set 130 2000", "set 131 5000", "set 125 900", "set 150 20", "set 151 30",
                                "set 153 45", "set 174 150", "set 177 400", "set 184 120", "set 240 16"})
        ASSERT_EQ(relay.command(command), "ok");
    const RelayReadingPtr first = cycle.run(kAddress);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->answered);
    EXPECT_EQ(first->firmware, 24);
    EXPECT_EQ(first->absence(0), RelayReading::Absence::None);
    EXPECT_EQ(first->absence(28), RelayReading::Absence::SensorOpen);
    EXPECT_EQ(first->absence(29), RelayReading::Absence::SensorOff);
    EXPECT_EQ(first->absence(25), RelayReading::Absence::TimerNotRunning);
    EXPECT_EQ(first->absence(31), RelayReading::Absence::NotForFirmware);
    // The number stays in values although the open sensor makes the element absent, so code that
    // shows a value has to ask absence() or exists() first.
    EXPECT_EQ(first->values[28], 200);
    EXPECT_EQ(first->stateWord, 16u);
    EXPECT_TRUE(first->highSpeed);
    EXPECT_EQ(first->scales.ratedCurrents, (std::pair<std::int32_t, std::int32_t>{20, 30}));
    EXPECT_EQ(first->scales.currentScale, 30) << "the rated current of the running speed";
    EXPECT_EQ(first->scales.averagingTime, 45);
    EXPECT_EQ(first->scales.lineVoltageMarks, (std::pair<std::int32_t, std::int32_t>{400, 150}));
    EXPECT_EQ(first->scales.autoRecloseDelay, 120);
    EXPECT_FALSE(first->power);
    // The first cycle reads groups A, B and C: 3 + 2 + 3 = 8 requests.
    EXPECT_EQ(first->statistics.requests, 8u);
    EXPECT_EQ(first->statistics.answers, 8u);
    EXPECT_TRUE(first->statistics.lastAnswer.isValid());

    // Short time-outs keep the silent cycle brief, as each of its requests has to run into them.
    link.setTimeOuts(100, 100);
    ASSERT_EQ(relay.command("silence"), "ok");
    const RelayReadingPtr silent = cycle.run(kAddress);
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->answered) << "no request of this cycle was answered";
    EXPECT_EQ(silent->link, RelayReading::Link::Failing);
    EXPECT_EQ(silent->values[28], 200) << "a failed request leaves the values";
    EXPECT_TRUE(silent->exists(0));
    // The second cycle reads group A alone, so 8 + 3 = 11 requests. The three time-outs are
    // counted one for each request, however often it was tried.
    EXPECT_EQ(silent->statistics.requests, 11u);
    EXPECT_EQ(silent->statistics.answers, 8u);
    EXPECT_EQ(silent->statistics.timeOuts, 3u);
    EXPECT_EQ(silent->statistics.lastAnswer, first->statistics.lastAnswer);
    // The second cycle published a reading of its own; whoever still holds the first one keeps its
    // numbers.
    EXPECT_EQ(first->statistics.requests, 8u) << "a reading handed out never changes";
}

// Where the line asks for it, a relay that does not answer the cycle's first request costs the line that one
// request; a relay that answers, even wrongly, has its whole cycle read.
TEST_F(RelayPollCycleTest, ACycleWhoseFirstRequestGoesUnansweredEndsThereWhereTheLineAsks) {
    cycle.setSilenceEndsCycle(true);
    link.setTimeOuts(50, 50);
    // One undisturbed cycle first takes the turn in which all the groups are due and leaves a
    // working link for the cases to start from.
    ASSERT_TRUE(cycle.run(kAddress));
    struct Case {
        const char* fault;
        bool wholeCycle;
    };
    // Only silence ends the cycle. A damaged answer or an exception still shows that a relay is
    // there, and the last case shows that reading goes on normally after the faults.
    for (const Case& c : {Case{"silence", false}, Case{"crc", true}, Case{"exception 4", true}, Case{"normal", true}}) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(relay.command(c.fault), "ok");
        const std::uint64_t requestsBefore = state.reading()->statistics.requests;
        const std::vector<int> seen = nextCycle();
        // Asserted, not expected, because front() of an empty vector is undefined.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), 100);
        // Only the presence of 110 and 120 is checked, not the whole list, so repeated attempts
        // and the registers of other groups do not matter.
        const bool readOn = std::find(seen.begin(), seen.end(), 110) != seen.end() &&
                            std::find(seen.begin(), seen.end(), 120) != seen.end();
        EXPECT_EQ(readOn, c.wholeCycle);
        if (!c.wholeCycle) {
            // The trace hook sees each attempt on the wire, three times register 100, while the
            // statistics below count them as one request.
            EXPECT_EQ(seen, std::vector<int>(3, 100)) << "the first request's attempts alone";
            EXPECT_EQ(state.reading()->statistics.requests, requestsBefore + 1);
            EXPECT_EQ(state.reading()->link, RelayReading::Link::Failing) << "the ended cycle is published whole";
        }
    }
}
