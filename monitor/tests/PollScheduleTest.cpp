// When the relays of a line are polled: every round while they answer, less and less often while they do not.
#include "PollSchedule.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = PollSchedule::Clock;

constexpr auto kLimit = 30s;
constexpr auto kLostAfter = 10s;

TEST(PollSchedule, AnUnansweredRelayWaitsTwiceAsLongEachTimeUpToTheLimit) {
    const Clock::time_point start{};
    PollSchedule schedule(2, kLimit, kLostAfter, start);
    EXPECT_TRUE(schedule.due(0, start));
    EXPECT_TRUE(schedule.due(1, start));
    struct Step {
        Clock::duration at; // since the start: the cycle that went unanswered ended then
        Clock::duration nextPoll;
    };
    // Waits of 0.5, 1, 2, 4 s; the fifth (8 s) would pass the lost-link time and stops there; then 16,
    // 30, 30.
    const Step steps[] = {{0ms, 500ms},      {500ms, 1500ms},    {1500ms, 3500ms},   {3500ms, 7500ms},
                          {7500ms, 10000ms}, {10000ms, 26000ms}, {26000ms, 56000ms}, {56000ms, 86000ms}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::milliseconds>(step.at).count());
        schedule.unanswered(0, start + step.at);
        EXPECT_FALSE(schedule.due(0, start + step.nextPoll - 1ms));
        EXPECT_TRUE(schedule.due(0, start + step.nextPoll));
        EXPECT_TRUE(schedule.due(1, start + step.at)) << "the other relay keeps every round";
    }
    EXPECT_EQ(schedule.wait(0), kLimit);
    EXPECT_EQ(schedule.wait(1), Clock::duration{});
}

TEST(PollSchedule, AnAnswerBringsTheRelayBackToEveryRoundAtOnce) {
    const Clock::time_point start{};
    PollSchedule schedule(1, kLimit, kLostAfter, start);
    Clock::time_point now = start;
    for (int cycle = 0; cycle < 8; ++cycle) {
        schedule.unanswered(0, now);
        now += schedule.wait(0);
    }
    ASSERT_EQ(schedule.wait(0), kLimit);
    schedule.answered(0, now);
    EXPECT_TRUE(schedule.due(0, now));
    EXPECT_EQ(schedule.wait(0), Clock::duration{});
    // Silent again: the waits start over, and the lost-link time counts from the answer.
    schedule.unanswered(0, now + 100ms);
    EXPECT_EQ(schedule.wait(0), PollSchedule::kFirstWait);
    EXPECT_TRUE(schedule.due(0, now + 600ms));
}

TEST(PollSchedule, TheLimitBoundsEveryWait) {
    const Clock::time_point start{};
    PollSchedule schedule(1, 2s, kLostAfter, start);
    for (const auto wait : {500ms, 1000ms, 2000ms, 2000ms}) {
        schedule.unanswered(0, start);
        EXPECT_EQ(schedule.wait(0), wait);
    }
}

} // namespace
