#pragma once
// The round trips of a relay's answered requests over a bounded recent window, and their median and 95th
// percentile by nearest rank: the smallest round trip that at least that share of the window does not exceed.

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

class RoundTripStats {
public:
    static constexpr std::size_t kWindow = 64;

    void add(std::chrono::microseconds roundTrip);
    // None before the first answer.
    std::optional<std::chrono::microseconds> percentile(int percent) const;
    std::optional<std::chrono::microseconds> median() const { return percentile(50); }
    std::optional<std::chrono::microseconds> p95() const { return percentile(95); }

private:
    std::array<std::chrono::microseconds, kWindow> samples_{};
    std::size_t held_ = 0; // at most kWindow
    std::size_t next_ = 0; // where the next one goes, over the oldest once the window is full
};
