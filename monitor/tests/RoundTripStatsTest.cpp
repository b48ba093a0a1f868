// A relay's round trips: median and 95th percentile by nearest rank over the recent window.
#include "RoundTripStats.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using std::chrono::microseconds;

// Takes the samples in microseconds and adds them in the order given.
RoundTripStats of(const std::vector<int>& samples) {
    RoundTripStats stats;
    for (int us : samples)
        stats.add(microseconds(us));
    return stats;
}

TEST(RoundTripStats, NothingBeforeTheFirstAnswer) {
    const RoundTripStats none;
    // Without samples the result is empty rather than zero, so a relay that has not answered yet
    // cannot pass for a very fast one.
    EXPECT_FALSE(none.median());
    EXPECT_FALSE(none.p95());
}

TEST(RoundTripStats, MedianAndP95ByNearestRank) {
    std::vector<int> oneToHundred;
    for (int i = 100; i >= 1; --i) // in falling order: the order of arrival does not matter
        oneToHundred.push_back(i);
    struct Case {
        const char* what;
        std::vector<int> samples;
        int median;
        int p95;
    };
    // Nearest rank takes the sample at position p * n / 100, rounded up, in sorted order. Of two
    // samples the median is the 1st and p95 the 2nd, as 1.9 rounds up. Of twenty, p95 is the 19th:
    // one slow answer sits above it at the 20th, while with two the 19th is the 800.
    const Case cases[] = {
        {"one", {7000}, 7000, 7000},
        {"two", {9000, 3000}, 3000, 9000},
        {"odd count", {5, 1, 4, 2, 3}, 3, 5},
        {"one slow answer among twenty",
         {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 900},
         10,
         10},
        {"two slow answers among twenty",
         {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 800, 900},
         10,
         800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RoundTripStats stats = of(c.samples);
        EXPECT_EQ(stats.median(), microseconds(c.median));
        EXPECT_EQ(stats.p95(), microseconds(c.p95));
    }
    RoundTripStats window;
    for (int i = 1; i <= 64; ++i)
        window.add(microseconds(i));
    // Of 64 samples the median is the 32nd, and p95 the 61st, as 60.8 rounds up.
    EXPECT_EQ(window.median(), microseconds(32));
    EXPECT_EQ(window.p95(), microseconds(61));
}

TEST(RoundTripStats, TheWindowForgetsItsOldestAnswers) {
    RoundTripStats stats;
    for (std::size_t i = 0; i < RoundTripStats::kWindow; ++i)
        stats.add(microseconds(50000)); // a slow hour of the line
    // One sample fewer than the window holds, so exactly one slow answer is left. Sorted, it is
    // the last of 64, and p95 takes the 61st.
    for (std::size_t i = 0; i < RoundTripStats::kWindow - 1; ++i)
        stats.add(microseconds(2000));
    EXPECT_EQ(stats.median(), microseconds(2000));
    EXPECT_EQ(stats.p95(), microseconds(2000)) << "one slow answer of 64 is above the 95th percentile";
    EXPECT_EQ(stats.percentile(100), microseconds(50000)) << "the last slow one is still in the window";
    // This one more sample pushes out the last slow answer, so even the maximum falls to 2000.
    stats.add(microseconds(2000));
    EXPECT_EQ(stats.percentile(100), microseconds(2000));
}

} // namespace
