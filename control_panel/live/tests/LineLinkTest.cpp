// Lines of their own: one program polls several relays on several lines at once, one thread per line.
#include "PolledLine.h"

#include <gtest/gtest.h>
#include <array>
#include <memory>
#include <thread>

namespace {

constexpr std::uint32_t kAddress = 1;

} // namespace

// Each line has its own simulator, link, state and cycle, so the two threads share no object of
// the test.
TEST(LineLink, TwoLinesPolledAtOnceEachDeliverTheirOwnRelaysValues) {
    std::array<std::unique_ptr<PolledLine>, 2> lines{std::make_unique<PolledLine>(), std::make_unique<PolledLine>()};
    // Different values, so a reading that reached the wrong line would show.
    const std::array<int, 2> current{111, 222};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(lines[i]->relay.link().isEmpty());
        ASSERT_EQ(lines[i]->relay.command("set 100 " + std::to_string(current[i])), "ok");
        ASSERT_TRUE(lines[i]->open());
    }
    std::array<std::thread, 2> threads;
    for (std::size_t i = 0; i < lines.size(); ++i)
        threads[i] = std::thread([&line = *lines[i]] {
            // Five cycles reach group B twice, in the first and the fifth.
            for (int cycle = 0; cycle < 5; ++cycle)
                line.cycle.run(kAddress);
        });
    // Joined before the checks, so both states are final when they are read.
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]->state.linkOk, 1);
        // Register 100 is the first of its block and lands unscaled in element 0.
        EXPECT_EQ(lines[i]->state.measure()[0], current[i]);
        EXPECT_TRUE(lines[i]->state.reading()->stateWord) << "the state word's lamps are shown from the first cycle";
    }
}

TEST(LineLink, AClosedLineFailsItsRequestsWithoutTouchingTheOther) {
    PolledLine open, closed;
    ASSERT_TRUE(open.open());
    ASSERT_TRUE(closed.open());
    // Opened first, so the failure below comes from the closing and not from a line that never
    // worked.
    closed.link.close();
    open.cycle.run(kAddress);
    closed.cycle.run(kAddress);
    EXPECT_EQ(open.state.linkOk, 1);
    EXPECT_TRUE(open.link.isOpen());
    EXPECT_EQ(closed.state.linkOk, 0);
    EXPECT_FALSE(closed.link.isOpen());
}

TEST(LineLink, CuttingOneLineShortLeavesTheOtherAnswering) {
    PolledLine kept, cut;
    ASSERT_TRUE(kept.open());
    ASSERT_TRUE(cut.open());
    // The line stays cut short for the requests that follow, until it is opened again.
    cut.link.cutShort();
    EXPECT_FALSE(cut.link.read(kAddress, 100).ok);
    EXPECT_TRUE(kept.link.read(kAddress, 100).ok);
    // Opening again ends the cut-short.
    ASSERT_TRUE(cut.open());
    EXPECT_TRUE(cut.link.read(kAddress, 100).ok);
}
