#pragma once
// How a relay's requests fare beyond its counters, and how its line keeps its round. A figure that is not
// known yet is empty, never a number.

#include <cstdint>
#include <optional>

struct LineHealth {
    // Over the relay's recent answers; none before its first answer.
    std::optional<double> roundTripMedianMs;
    std::optional<double> roundTripP95Ms;
    // The line's last whole round of its due relays (the poll interval left out), and the relays that
    // waited out that round because they had not answered (PollSchedule); none before the first round ends.
    std::optional<std::int64_t> cycleMs;
    std::optional<int> skipped;
};
