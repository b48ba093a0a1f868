// One poll cycle of one relay against the simulator on a line of its own.
#include "live/MainWindowControls.h"

#include "PolledLine.h"

#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

constexpr std::uint32_t kAddress = 1;

// First registers of the requests on the wire, as the line's trace hook saw them.
std::mutex tracedLock;
std::vector<int> traced;

void trace(const std::uint8_t* request, std::int32_t length, const std::uint8_t*, std::int32_t, std::int32_t) {
    if (length < 4)
        return;
    const std::lock_guard lock(tracedLock);
    traced.push_back(request[2] << 8 | request[3]);
}

class RelayPollCycleTest : public testing::Test, protected PolledLine {
protected:
    void SetUp() override {
        ASSERT_TRUE(open());
        link.setTraceHook(&trace);
        const std::lock_guard lock(tracedLock);
        traced.clear();
    }

    // The first registers of the requests of one more cycle.
    std::vector<int> nextCycle() {
        {
            const std::lock_guard lock(tracedLock);
            traced.clear();
        }
        cycle.run(kAddress);
        const std::lock_guard lock(tracedLock);
        return traced;
    }
};

} // namespace

TEST_F(RelayPollCycleTest, GroupBEveryFourthCycleAndGroupCEveryTwentyFourth) {
    const std::vector<int> groupA{100, 110, 120};
    const std::vector<int> groupsAB{100, 110, 120, 130, 240};
    const std::vector<int> groupsABC{100, 110, 120, 130, 240, 150, 174, 184};
    for (int n = 0; n < 49; ++n) {
        SCOPED_TRACE(n);
        const std::vector<int> seen = nextCycle();
        EXPECT_EQ(seen, n % 24 == 0 ? groupsABC : n % 4 == 0 ? groupsAB : groupA);
    }
}

TEST_F(RelayPollCycleTest, RequestsAreCarriedOutOnTheCyclesThreadBeforeItsNextReads) {
    ASSERT_EQ(relay.command("set 100 123"), "ok");
    cycle.requestLostLinkReport();
    EXPECT_TRUE(view.rows.empty()) << "nothing happens before the cycle's thread takes the request";
    cycle.carryOutRequests();
    EXPECT_EQ(view.rowNumbers(), QStringList{"15"});
    EXPECT_TRUE(view.lamps[MainWindowControl::alarmLamp]);
    EXPECT_EQ(state.alarmMask, 1u << 14);

    cycle.requestReset();
    cycle.requestLostLinkReport(); // the stronger request wins; both are carried out once
    cycle.requestReset();
    cycle.carryOutRequests();
    EXPECT_EQ(view.rowNumbers(), QStringList{"15"});

    cycle.requestReset();
    cycle.run(kAddress);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_FALSE(view.lamps[MainWindowControl::alarmLamp]);
    EXPECT_EQ(state.alarmMask, 0u);
    EXPECT_EQ(state.measure()[0], 123) << "the cycle read after the reset";
}
