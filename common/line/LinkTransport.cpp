/*
 * Waiting loops shared by the links, built on their own waitStep() and bytesWaiting(), with a
 * ppoll() step those can use.
 */
#include "LinkTransport.h"

#include <algorithm>
#include <poll.h>

void LinkTransport::dropUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit,
                                   const std::atomic<bool>& stop) {
    const Clock::time_point end = Clock::now() + limit;
    // Capped at end here and after each drop: with quiet 200 ms and limit 800 ms, input at 700 ms
    // extends the wait to 800, not 900.
    Clock::time_point quietUntil = std::min(Clock::now() + quiet, end);
    while (Clock::now() < quietUntil && !stop.load()) {
        waitStep(quietUntil);
        if (bytesWaiting() <= 0)
            continue;
        std::uint8_t dropped[256];
        if (readAvailable(dropped, sizeof dropped) < 0)
            break;
        lastDropped_ = Clock::now();
        quietUntil = std::min(Clock::now() + quiet, end);
    }
    discardQueues();
}

bool LinkTransport::waitForInputUntil(Clock::time_point deadline) {
    while (Clock::now() < deadline && bytesWaiting() == 0)
        waitStep(deadline);
    // Asked again, since input may arrive in the last step; a failed query (-1) also gives true.
    return bytesWaiting() != 0;
}

bool LinkTransport::waitForInput(int fd, Clock::time_point deadline, std::chrono::milliseconds step) {
    // A deadline already past gives a zero timeout, so ppoll() returns at once.
    const auto left = std::clamp<Clock::duration>(deadline - Clock::now(), Clock::duration::zero(), step);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd p{fd, POLLIN, 0};
    return ::ppoll(&p, 1, &timeout, nullptr) != 0;
}
