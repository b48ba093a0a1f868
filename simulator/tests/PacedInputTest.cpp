/*
 * Checks that request bytes pushed in one go reach the framer no sooner than a serial line would
 * carry them. Each case pushes two equal requests with their write times, then probes the framer
 * around the instant when each one is due. Times are computed from one base instant, so nothing
 * sleeps.
 */
#include "PacedInput.h"
#include "RtuFrameHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = PacedInput::Clock;
using Bytes = RtuFramer::Bytes;

const Bytes kRead = RtuFrameHandler::withCrc({1, 3, 0, 203, 0, 1});

struct Case {
    const char* name;
    std::uint32_t lineSpeed;
    Clock::duration secondWrite;                // when the second request is written
    // On a paced line a request starts when written or when the one before it ends, whichever is
    // later: at 19200 the second, written at 2 ms, starts at 4583328 ns and ends at 9166656 ns.
    std::chrono::nanoseconds firstIn, secondIn; // when each request's last character has arrived
};

// 11 bits a character: 1145.833 us at 9600 bit/s, 572.916 us at 19200 bit/s; 8 characters a request.
const Case kCases[] = {
    {"no pacing", 0, 3ms, 0ns, 3ms},
    {"9600, the second request behind the first", 9600, 0ms, 9'166'664ns, 18'333'328ns},
    {"9600, the second after a quiet line", 9600, 20ms, 9'166'664ns, 29'166'664ns},
    {"19200, written while the first is on the line", 19200, 2ms, 4'583'328ns, 9'166'656ns},
};

void expectFrameAt(PacedInput& input, RtuFramer& framer, Clock::time_point t0, std::chrono::nanoseconds due) {
    // With nothing to wait for there is no earlier instant to probe.
    if (due > 0ns) {
        input.deliver(framer, t0 + due - 1ns);
        EXPECT_FALSE(framer.take(t0 + due - 1ns)) << "a frame before its last character";
    }
    input.deliver(framer, t0 + due);
    EXPECT_EQ(framer.take(t0 + due), kRead);
}

TEST(PacedInput, ARequestIsInWhenItsLastCharacterHasArrived) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PacedInput input;
        RtuFramer framer;
        const Clock::time_point t0 = Clock::now();
        input.push(kRead.data(), kRead.size(), t0, c.lineSpeed);
        input.push(kRead.data(), kRead.size(), t0 + c.secondWrite, c.lineSpeed);
        if (c.lineSpeed != 0) {
            EXPECT_EQ(input.allArrived(), t0 + c.secondIn) << "the last character";
        }
        expectFrameAt(input, framer, t0, c.firstIn);
        expectFrameAt(input, framer, t0, c.secondIn);
        // Once everything is delivered no arrival time is left to report.
        EXPECT_FALSE(input.allArrived());
    }
}

} // namespace
