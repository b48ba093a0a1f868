#pragma once

#include "RtuFramer.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// The master's bytes as the relay receives them on a line of a given speed. A pseudo-terminal hands over a
// whole request at once; on a real line each character arrives one character time after the one before it
// (or after it was sent, when the line was quiet), so a request is complete only when its last character
// would have arrived. Without a speed the bytes count as arrived when read.
class PacedInput {
public:
    using Clock = std::chrono::steady_clock;

    // Bytes read at `now`; `lineSpeed` in bit/s, 0 = no pacing.
    void push(const std::uint8_t* data, std::size_t length, Clock::time_point now, std::uint32_t lineSpeed);
    // Hands the bytes that have arrived by `now` to the framer, each with its arrival time.
    void deliver(RtuFramer& framer, Clock::time_point now);
    // The bytes that have arrived by `now`, in order, taken from the line (what an echoing adapter hands back).
    std::vector<std::uint8_t> takeArrived(Clock::time_point now);
    // When the last byte on its way has arrived (a request is whole by then); none while nothing is on its
    // way.
    std::optional<Clock::time_point> allArrived() const;
    // When the next byte on its way arrives; none while nothing is on its way.
    std::optional<Clock::time_point> nextArrival() const;

private:
    struct Arrival {
        Clock::time_point at;
        std::uint8_t byte;
    };
    std::deque<Arrival> onTheLine_;
    Clock::time_point lastArrival_{};
};
