/*
 * Stamps each byte with an arrival time and holds it in a queue until that time has come. deliver
 * and takeArrived both remove bytes from the front, so a byte reaches only one of them.
 */
#include "PacedInput.h"

#include "LineTiming.h"

#include <algorithm>

void PacedInput::push(const std::uint8_t* data, std::size_t length, Clock::time_point now,
                      std::uint32_t lineSpeed) {
    const auto character = lineSpeed != 0 ? characterTime(lineSpeed) : std::chrono::nanoseconds(0);
    // At 9600 bit/s a character takes about 1.146 ms, so 8 bytes read at once on a quiet line
    // arrive from 1.146 to 9.17 ms after `now`. With earlier bytes still on their way, counting
    // starts at the last of them.
    Clock::time_point at = lineSpeed != 0 ? std::max(now, lastArrival_) : now;
    for (std::size_t i = 0; i < length; ++i) {
        at += character;
        onTheLine_.push_back({at, data[i]});
    }
    lastArrival_ = at;
}

void PacedInput::deliver(RtuFramer& framer, Clock::time_point now) {
    while (!onTheLine_.empty() && onTheLine_.front().at <= now) {
        framer.push(&onTheLine_.front().byte, 1, onTheLine_.front().at);
        onTheLine_.pop_front();
    }
}

std::vector<std::uint8_t> PacedInput::takeArrived(Clock::time_point now) {
    std::vector<std::uint8_t> arrived;
    while (!onTheLine_.empty() && onTheLine_.front().at <= now) {
        arrived.push_back(onTheLine_.front().byte);
        onTheLine_.pop_front();
    }
    return arrived;
}

std::optional<PacedInput::Clock::time_point> PacedInput::allArrived() const {
    if (onTheLine_.empty())
        return std::nullopt;
    return onTheLine_.back().at;
}

std::optional<PacedInput::Clock::time_point> PacedInput::nextArrival() const {
    if (onTheLine_.empty())
        return std::nullopt;
    return onTheLine_.front().at;
}
