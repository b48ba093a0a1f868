#pragma once
// A line's own link that also times every answered request of the relay being polled into that relay's
// round trips. Only the line's thread calls it.

#include "RoundTripStats.h"
#include "live/LineLink.h"

#include <chrono>

class TimedLink : public LineLink {
public:
    // The round trips of the relay whose requests follow; null: none are kept.
    void timeInto(RoundTripStats* stats) { stats_ = stats; }

    std::int32_t readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                         std::int32_t tries) override;
    std::int32_t readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count, std::int32_t* values,
                          std::int32_t capacity, std::int32_t tries) override;
    std::int32_t write(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                       std::int32_t tries) override;

private:
    RoundTripStats* stats_ = nullptr;

    template <typename Call> std::int32_t timed(Call call);
};
