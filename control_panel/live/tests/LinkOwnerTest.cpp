// The one owner of a line: who may use it, through its verbs, with a polling thread of the test's own
// (OwnerPoller).
#include "live/LinkOwner.h"
#include "live/LineLink.h"
#include "OwnerPoller.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// The owner is built from the line, so the line is declared first: members are constructed in that
// order and destroyed in reverse.
class LinkOwnerTest : public testing::Test {
protected:
    LineLink line;
    LinkOwner owner{line};
};

} // namespace

TEST_F(LinkOwnerTest, WithoutAPollerTheReadOutGetsThePortAndConnectingWaitsUntilItIsGivenBack) {
    EXPECT_FALSE(owner.pausePolling());
    EXPECT_TRUE(owner.portLentToReadOut());
    // The returned lock is a temporary: a claim that succeeds is given up again at the end of its
    // statement, so these checks never hold the line.
    EXPECT_FALSE(owner.claimForConnect().owns_lock());
    owner.resumePolling();
    EXPECT_FALSE(owner.portLentToReadOut());
    EXPECT_TRUE(owner.claimForConnect().owns_lock());
}

TEST_F(LinkOwnerTest, ARunningPollerIsPausedForTheReadOutAndGoesOnWhenTheLineIsGivenBack) {
    OwnerPoller poller(owner);
    ASSERT_TRUE(owner.pausePolling());
    EXPECT_TRUE(owner.pauseRequested());
    EXPECT_FALSE(owner.pollerRunning());
    EXPECT_EQ(poller.pauses, 1);
    EXPECT_FALSE(owner.portLentToReadOut()) << "a borrowed line is not lent: the poller keeps the port";
    // Counted only after pausePolling() has returned. The same count after the claim below shows
    // that no cycle ran in between.
    const int cyclesWhilePaused = poller.cycles;
    EXPECT_TRUE(owner.claimForConnect().owns_lock());
    EXPECT_EQ(poller.cycles, cyclesWhilePaused);
    owner.resumePolling();
    EXPECT_FALSE(owner.pauseRequested());
    // The resume is counted on the poller's own thread at a moment unknown here, so the test
    // yields until it shows; a poller that never resumed would hang the test here.
    while (poller.resumes == 0)
        std::this_thread::yield();
    EXPECT_TRUE(owner.pollerRunning());
    while (poller.cycles == cyclesWhilePaused)
        std::this_thread::yield();
}

TEST_F(LinkOwnerTest, AStoppedPollerEndsFromItsPauseWithoutResuming) {
    OwnerPoller poller(owner);
    ASSERT_TRUE(owner.pausePolling());
    const int cycles = poller.cycles;
    poller.stop();
    EXPECT_FALSE(owner.pauseRequested());
    EXPECT_EQ(poller.resumes, 0);
    EXPECT_EQ(poller.cycles, cycles);
    EXPECT_FALSE(owner.pollerRunning());
}

TEST_F(LinkOwnerTest, StoppingEndsTheIntervalSleepAtOnceWhateverItsLength) {
    // The stop may come before the sleep has begun or in the middle of it; in both orders idle()
    // has to return.
    std::thread sleeper([this] { owner.idle(std::chrono::hours(1)); });
    owner.stopPoller();
    sleeper.join(); // the test ends at all only when the sleep ended
    EXPECT_TRUE(owner.pollerEnding());
}

TEST_F(LinkOwnerTest, OneJournalReadOutAtATime) {
    EXPECT_TRUE(owner.beginJournal());
    EXPECT_TRUE(owner.journalRunning());
    // The refused call must leave the running read-out as it is: a single endJournal() is then
    // enough to end it.
    EXPECT_FALSE(owner.beginJournal());
    owner.endJournal();
    EXPECT_FALSE(owner.journalRunning());
    EXPECT_TRUE(owner.beginJournal());
}
