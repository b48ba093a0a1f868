// The stop of every worker: it ends a sleep or a wait at once, a sleep without it lasts its time, and one
// that came before makes every later sleep and wait return at once until the signal is rearmed.
#include "StopSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each way a worker can be held: the sleep, and a wait for something that never comes.
struct Hold {
    const char* name;
    std::function<bool(StopSignal&)> run; // true when it ended without a stop
};
const Hold kHolds[] = {
    {"sleep", [](StopSignal& signal) { return signal.sleepFor(std::chrono::hours(1)); }},
    {"wait", [](StopSignal& signal) { return signal.waitUntil([] { return false; }); }},
};

TEST(StopSignal, AStopEndsASleepOrAWaitOfAnotherThreadAtOnce) {
    for (const Hold& hold : kHolds) {
        SCOPED_TRACE(hold.name);
        StopSignal signal;
        std::atomic<bool> entered{false};
        std::atomic<int> result{-1};
        std::thread worker([&] {
            entered = true;
            result = hold.run(signal) ? 1 : 0;
        });
        while (!entered)
            std::this_thread::yield();
        std::this_thread::sleep_for(20ms); // inside its sleep or wait by now, most likely
        EXPECT_TRUE(signal.stop());
        worker.join(); // the test ends at all only when the hour's sleep or endless wait ended
        EXPECT_EQ(result, 0) << "a stopped sleep or wait says so";
        EXPECT_TRUE(signal.stopped());
    }
}

TEST(StopSignal, AStopBeforeASleepOrAWaitMakesItReturnAtOnceUntilRearmed) {
    for (const Hold& hold : kHolds) {
        SCOPED_TRACE(hold.name);
        StopSignal signal;
        EXPECT_TRUE(signal.stop());
        EXPECT_FALSE(signal.stop()) << "only the first call stops it";
        EXPECT_FALSE(hold.run(signal));
        EXPECT_FALSE(hold.run(signal)) << "it stays stopped";
        signal.rearm();
        EXPECT_FALSE(signal.stopped());
        EXPECT_TRUE(signal.sleepFor(1ms));
    }
}

TEST(StopSignal, ASleepWithoutAStopLastsItsTimeAtLeast) {
    StopSignal signal;
    for (const auto time : {1ms, 30ms, 120ms}) {
        SCOPED_TRACE(time.count());
        const Clock::time_point start = Clock::now();
        EXPECT_TRUE(signal.sleepFor(time));
        EXPECT_GE(Clock::now() - start, time);
    }
}

// A wake after the change: the waiter sees it whether it looked before or after it; a wake without a
// change leaves it waiting.
TEST(StopSignal, AWaitEndsWithTheChangeThatAWakeFollows) {
    StopSignal signal;
    std::atomic<int> handedOver{0};
    std::atomic<int> done{0};
    constexpr int kRounds = 200;
    std::thread worker([&] {
        for (int round = 1; round <= kRounds; ++round) {
            if (!signal.waitUntil([&] { return handedOver >= round; }))
                return;
            done = round;
        }
    });
    for (int round = 1; round <= kRounds; ++round) {
        signal.wake();
        EXPECT_EQ(done, round - 1) << "a wake alone does not end the wait";
        handedOver = round;
        signal.wake();
        while (done != round)
            std::this_thread::yield();
    }
    worker.join();
    EXPECT_FALSE(signal.stopped());
}

TEST(StopSignal, AStopWinsOverAWaitThatIsReadyAtTheSameTime) {
    StopSignal signal;
    std::atomic<bool> ready{false};
    ready = true;
    signal.stop();
    EXPECT_FALSE(signal.waitUntil([&] { return ready.load(); }));
}

} // namespace
