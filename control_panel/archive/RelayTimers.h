#pragma once
// The relay's three timers in the poll record and the values that stand for "no timer": above its largest
// time a timer reads "Нет" on the panel, and the archive's CSV leaves its cell empty.

#include <cstdint>

class RelayTimers {
public:
    static constexpr int kOverloadTrip = 24; // time to the overload trip
    static constexpr int kAutoReclose = 25;  // time to the automatic reclose
    static constexpr int kOverloadWait = 26; // wait after an overload trip

    // Their largest times in seconds.
    static constexpr std::int32_t kOverloadTripLargest = 600;
    static constexpr std::int32_t kAutoRecloseLargest = 899;
    static constexpr std::int32_t kOverloadWaitLargest = 900;

    // The largest value of element `index` that is a time; 0 for an element that is no timer.
    static constexpr std::int32_t largest(int index) {
        switch (index) {
        case kOverloadTrip:
            return kOverloadTripLargest;
        case kAutoReclose:
            return kAutoRecloseLargest;
        case kOverloadWait:
            return kOverloadWaitLargest;
        default:
            return 0;
        }
    }

    // True when element `index` is a timer and `raw` stands for no timer.
    static constexpr bool isNone(int index, std::int32_t raw) {
        return largest(index) != 0 && raw > largest(index);
    }
};
