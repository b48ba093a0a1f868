/*
 * Keeps the latest round trips in a ring and finds a percentile by partly sorting a copy, so the
 * ring's order stays intact.
 */
#include "RoundTripStats.h"

#include <algorithm>

void RoundTripStats::add(std::chrono::microseconds roundTrip) {
    samples_[next_] = roundTrip;
    next_ = (next_ + 1) % kWindow;
    held_ = std::min(held_ + 1, kWindow);
}

std::optional<std::chrono::microseconds> RoundTripStats::percentile(int percent) const {
    if (held_ == 0)
        return std::nullopt;
    std::array<std::chrono::microseconds, kWindow> sorted = samples_;
    const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(held_);
    // Nearest rank: ceil(percent × held / 100), counted from 1.
    const std::size_t rank = std::max<std::size_t>(1, (static_cast<std::size_t>(percent) * held_ + 99) / 100);
    // With 10 held, 95 percent gives (950 + 99) / 100 = rank 10, the largest; 50 percent gives
    // rank 5.
    const auto at = sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    std::nth_element(sorted.begin(), at, end);
    return *at;
}
