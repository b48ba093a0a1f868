// What the master learns of its line, as pure logic: a line faster than its set speed, a paced line, the
// quiet wait after an unanswered request.
#include "LineHabits.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// 9600 bit/s, 11 bits a character.
constexpr std::chrono::nanoseconds kCharacter9600 = 1145833ns;

// Each row gives a byte count, the time it took and the time of one character. Seven characters at
// 9600 bit/s need about 8 ms, so seven bytes after 1 ms prove a faster line, while two bytes at 0
// ns stay within the slack. At 115200 the same seven need only 0.67 ms, so 1 ms proves nothing.
TEST(LineHabits, BytesFasterThanTheSetSpeedEndTheWireTimeSleep) {
    struct Case {
        const char* what;
        std::size_t bytes;
        std::chrono::nanoseconds elapsed;
        std::chrono::nanoseconds character;
        bool fast;
    };
    const Case cases[] = {
        {"a pseudo-terminal's reply 0.1 ms after the request", 7, 100us, kCharacter9600, true},
        {"a USB CDC device's reply 1 ms after the request", 7, 1ms, kCharacter9600, true},
        {"an exception reply at once", 5, 200us, kCharacter9600, true},
        {"a paced reply, whole after request and reply", 15, 15 * kCharacter9600, kCharacter9600, false},
        {"a paced echo byte by byte", 3, 3 * kCharacter9600, kCharacter9600, false},
        {"two bytes within the slack", 2, 0ns, kCharacter9600, false},
        {"an adapter's latency: bytes late, never early", 15, 40ms, kCharacter9600, false},
        {"115200 bit/s, 7 bytes in 1 ms of 95 us characters", 7, 1ms, 95486ns, false},
        {"a gateway has no character time", 256, 0ns, 0ns, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each row, because a line once found fast stays fast and would spoil the
        // rows after it.
        LineHabits habits;
        habits.noteArrival(c.bytes, c.elapsed, c.character);
        EXPECT_EQ(habits.fasterThanItsSpeed(), c.fast);
        EXPECT_EQ(habits.sleepsThroughWireTime(), !c.fast);
    }
}

TEST(LineHabits, AFastLineStaysFastAndOnlyAnUnprovenLineCountsAsPaced) {
    LineHabits habits;
    EXPECT_FALSE(habits.pacedAtItsSpeed()) << "nothing seen yet";
    // A request of 8 bytes and a reply of 7 make 15 characters, about 17.2 ms. Fourteen are too
    // few to prove pacing, yet one character short does not mark the line as fast either: the
    // checks after the next call would fail if it did.
    habits.noteWholeReply(15, 14 * kCharacter9600, kCharacter9600);
    EXPECT_FALSE(habits.pacedAtItsSpeed()) << "whole sooner than request and reply can take";
    habits.noteWholeReply(15, 16 * kCharacter9600, kCharacter9600);
    EXPECT_TRUE(habits.pacedAtItsSpeed());
    EXPECT_TRUE(habits.sleepsThroughWireTime());
    habits.noteWholeReply(15, 100us, kCharacter9600);
    EXPECT_TRUE(habits.fasterThanItsSpeed());
    EXPECT_FALSE(habits.pacedAtItsSpeed());
    habits.noteWholeReply(15, 100ms, kCharacter9600);
    EXPECT_TRUE(habits.fasterThanItsSpeed()) << "a late reply on a fast line proves nothing";
    EXPECT_FALSE(habits.sleepsThroughWireTime());
}

// The quiet wait is the longest lateness, held between two and eight budgets. With a budget of 50,
// 60 ms is raised to 100 ms and 900 ms is cut to 400 ms; with 200 the limit is 1600 ms, so 900 ms
// stands.
TEST(LineHabits, TheQuietWaitGrowsToTheLongestLatenessUpToEightBudgets) {
    struct Case {
        std::chrono::milliseconds lateness;
        std::uint32_t budget;
        std::chrono::milliseconds quiet;
    };
    const Case cases[] = {{0ms, 50, 100ms},  {60ms, 50, 100ms},  {250ms, 50, 250ms},
                          {400ms, 50, 400ms}, {900ms, 50, 400ms}, {900ms, 200, 900ms}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lateness.count() << " ms late, budget " << c.budget);
        LineHabits habits;
        habits.noteLateness(c.lateness);
        // A smaller lateness after a larger one must not shorten the wait.
        habits.noteLateness(c.lateness / 2);
        EXPECT_EQ(habits.quietAfterUnanswered(c.budget), c.quiet);
        EXPECT_EQ(LineHabits::limitAfterUnanswered(c.budget), 8 * std::chrono::milliseconds(c.budget));
    }
}

TEST(LineHabits, EchoIsLearnedOnce) {
    LineHabits habits;
    EXPECT_FALSE(habits.echoes());
    habits.noteEcho();
    EXPECT_TRUE(habits.echoes());
}

} // namespace
