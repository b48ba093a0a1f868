/*
 * Cuts a stream of bytes into Modbus frames. Bytes go in through push with their arrival time, and
 * take(now) hands out a complete request at once or, failing that, whatever has gathered once the
 * line has been quiet for the gap. The tests supply the times themselves, so nothing sleeps.
 */
#include "RtuFrameHandler.h"
#include "RtuFramer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = RtuFramer::Clock;
using Bytes = RtuFramer::Bytes;

const Bytes kRead = RtuFrameHandler::withCrc({1, 3, 0, 203, 0, 1});

class RtuFramerTest : public testing::Test {
protected:
    RtuFramer framer_{10ms};
    // Fixed once per test; the other times are offsets from it.
    Clock::time_point t0_ = Clock::now();
    void push(const Bytes& bytes, Clock::duration at) { framer_.push(bytes.data(), bytes.size(), t0_ + at); }
};

TEST_F(RtuFramerTest, AWholeRequestIsAFrameAtOnce) {
    push(kRead, 0ms);
    EXPECT_EQ(framer_.take(t0_), kRead);
    EXPECT_FALSE(framer_.take(t0_ + 1s));
    EXPECT_FALSE(framer_.deadline());
}

TEST_F(RtuFramerTest, PiecesWithinTheGapMakeOneFrame) {
    push(Bytes(kRead.begin(), kRead.begin() + 3), 0ms);
    EXPECT_FALSE(framer_.take(t0_ + 5ms));
    push(Bytes(kRead.begin() + 3, kRead.end()), 6ms);
    EXPECT_EQ(framer_.take(t0_ + 6ms), kRead);
}

TEST_F(RtuFramerTest, AStaleFragmentIsGivenUpAfterTheGap) {
    Bytes fragment(kRead.begin(), kRead.begin() + 4);
    push(fragment, 0ms);
    // The gap counts from the last byte received, and the deadline tells a caller when to try
    // again.
    EXPECT_EQ(framer_.deadline(), t0_ + 10ms);
    EXPECT_FALSE(framer_.take(t0_ + 9ms));
    EXPECT_EQ(framer_.take(t0_ + 10ms), fragment); // handed on as it stands: its CRC fails there
    push(kRead, 50ms);
    EXPECT_EQ(framer_.take(t0_ + 50ms), kRead);
}

TEST_F(RtuFramerTest, GarbageInFrontSpoilsTheFrameLikeOnARealLine) {
    Bytes joined{0x55, 0xAA};
    joined.insert(joined.end(), kRead.begin(), kRead.end());
    push(joined, 0ms);
    // The framer does not search for a valid request inside the run, so it waits for the gap.
    EXPECT_FALSE(framer_.take(t0_));
    EXPECT_EQ(framer_.take(t0_ + 10ms), joined);
}

TEST_F(RtuFramerTest, AnOversizedRunIsDroppedWhole) {
    push(Bytes(200, 0x11), 0ms);
    push(Bytes(200, 0x22), 1ms);
    push(Bytes(50, 0x33), 2ms);
    // 450 bytes exceed the 256 a Modbus RTU frame may have. Nothing is handed on, not even after
    // the gap following the last piece at 2 ms.
    EXPECT_FALSE(framer_.take(t0_ + 11ms));
    EXPECT_FALSE(framer_.take(t0_ + 12ms));
    EXPECT_FALSE(framer_.deadline());
    push(kRead, 20ms);
    EXPECT_EQ(framer_.take(t0_ + 20ms), kRead);
}

TEST_F(RtuFramerTest, TwoRequestsInOneWriteAreTwoFrames) {
    Bytes both = kRead;
    both.insert(both.end(), kRead.begin(), kRead.end());
    push(both, 0ms);
    EXPECT_EQ(framer_.take(t0_), kRead);
    // The second request stayed buffered and needs no further push.
    EXPECT_EQ(framer_.take(t0_), kRead);
}

} // namespace
