// The one owner of a line: who may use it, through its verbs, with a polling thread of the test's own.
#include "live/LinkOwner.h"
#include "live/LineLink.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// A poller's loop as the panel's polling thread runs it, with the pause protocol and the interval sleep.
class TestPoller {
public:
    explicit TestPoller(LinkOwner& owner) : owner_(owner) {
        owner_.pollerStarting();
        thread_ = std::thread([this] {
            owner_.pollerStarted();
            while (!owner_.pollerEnding()) {
                if (!owner_.holdWhilePauseRequested([this] { ++pauses; }, [this] { ++resumes; }))
                    break;
                ++cycles;
                owner_.idle(std::chrono::milliseconds(1));
            }
            owner_.pollerEnded();
        });
        while (!owner_.pollerRunning())
            std::this_thread::yield();
    }
    ~TestPoller() { stop(); }

    void stop() {
        owner_.stopPoller();
        if (thread_.joinable())
            thread_.join();
    }

    std::atomic<int> pauses{0}, resumes{0}, cycles{0};

private:
    LinkOwner& owner_;
    std::thread thread_;
};

class LinkOwnerTest : public testing::Test {
protected:
    LineLink line;
    LinkOwner owner{line};
};

} // namespace

TEST_F(LinkOwnerTest, WithoutAPollerTheReadOutGetsThePortAndConnectingWaitsUntilItIsGivenBack) {
    EXPECT_FALSE(owner.pausePolling());
    EXPECT_EQ(owner.portLent, 1);
    EXPECT_FALSE(owner.claimForConnect().owns_lock());
    owner.resumePolling();
    EXPECT_EQ(owner.portLent, 0);
    EXPECT_TRUE(owner.claimForConnect().owns_lock());
}

TEST_F(LinkOwnerTest, ARunningPollerIsPausedForTheReadOutAndGoesOnWhenTheLineIsGivenBack) {
    TestPoller poller(owner);
    ASSERT_TRUE(owner.pausePolling());
    EXPECT_EQ(owner.pollActive, 0);
    EXPECT_EQ(poller.pauses, 1);
    EXPECT_EQ(owner.portLent, 0) << "a borrowed line is not lent: the poller keeps the port";
    const int cyclesWhilePaused = poller.cycles;
    EXPECT_TRUE(owner.claimForConnect().owns_lock());
    EXPECT_EQ(poller.cycles, cyclesWhilePaused);
    owner.resumePolling();
    while (poller.resumes == 0)
        std::this_thread::yield();
    EXPECT_EQ(owner.pollActive, 1);
    while (poller.cycles == cyclesWhilePaused)
        std::this_thread::yield();
}

TEST_F(LinkOwnerTest, AStoppedPollerEndsFromItsPauseWithoutResuming) {
    TestPoller poller(owner);
    ASSERT_TRUE(owner.pausePolling());
    const int cycles = poller.cycles;
    poller.stop();
    EXPECT_EQ(owner.pollPauseRequest, 0);
    EXPECT_EQ(poller.resumes, 0);
    EXPECT_EQ(poller.cycles, cycles);
    EXPECT_EQ(owner.pollActive, 0);
}

TEST_F(LinkOwnerTest, StoppingEndsTheIntervalSleepAtOnceWhateverItsLength) {
    std::thread sleeper([this] { owner.idle(std::chrono::hours(1)); });
    owner.stopPoller();
    sleeper.join(); // the test ends at all only when the sleep ended
    EXPECT_TRUE(owner.pollerEnding());
}

TEST_F(LinkOwnerTest, OneJournalReadOutAtATime) {
    EXPECT_TRUE(owner.beginJournal());
    EXPECT_TRUE(owner.journalRunning());
    EXPECT_FALSE(owner.beginJournal());
    owner.endJournal();
    EXPECT_FALSE(owner.journalRunning());
    EXPECT_TRUE(owner.beginJournal());
}
