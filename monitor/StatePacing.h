#pragma once
// When a relay's state is worth publishing. A relay answers several cycles a second and most of them repeat
// the last: the state goes out when something a consumer acts on changed (the link, the alarm list, the
// state word, the firmware, a value appearing or vanishing) at once, when a value moved beyond the deadband,
// and otherwise at least every interval so that a silent consumer still sees the relay alive.

#include "live/RelayReading.h"

#include <chrono>
#include <cstdint>

class StatePacing {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        // A value counts as changed when it moved by more than this share of its last published value and
        // by more than one step of its last digit, which a relay's readings flicker by (percent; 0: any
        // change).
        std::uint32_t deadbandPercent = 1;
        std::chrono::seconds interval{10};
    };

    explicit StatePacing(Settings settings) : settings_(settings) {}

    // Whether `now` is to be published, `published` being the state published last (none yet: null) and
    // `since` the time that has passed since.
    bool due(const RelayReading& now, const RelayReading* published, Clock::duration since) const;
    // Whether a consumer would act on the difference at once.
    static bool newsBetween(const RelayReading& now, const RelayReading& published);
    bool valuesMoved(const RelayReading& now, const RelayReading& published) const;

private:
    static constexpr std::int64_t kFlicker = 1; // steps of the last digit

    Settings settings_;
};
