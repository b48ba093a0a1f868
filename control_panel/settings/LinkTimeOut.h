#pragma once
// The sane range of the panel's link time-outs, "Время записи (мс):" and "Время чтения (мс):": the
// milliseconds the link waits for each reply. Below 10 ms no reply of the relay is in at either line speed;
// above 5 s a silent relay would hold a connect on the window's thread for 15 s over its three attempts.
// The settings window refuses anything outside, and a value stored outside (by an older program, or edited
// by hand) is used as the nearest end of the range.

#include <algorithm>
#include <cstdint>

struct LinkTimeOut {
    static constexpr std::uint32_t kShortest = 10;
    static constexpr std::uint32_t kLongest = 5000;

    static constexpr bool sane(std::uint32_t milliseconds) {
        return milliseconds >= kShortest && milliseconds <= kLongest;
    }
    static constexpr std::uint32_t nearestSane(std::uint32_t milliseconds) {
        return std::clamp(milliseconds, kShortest, kLongest);
    }
};
