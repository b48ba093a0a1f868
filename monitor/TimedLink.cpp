/*
 * Wraps the three requests of LineLink in one timer and hands their results back unchanged.
 * timeInto() has to be called before a relay's requests, or their times go to the relay set
 * before.
 */
#include "TimedLink.h"

template <typename Call> std::int32_t TimedLink::timed(Call call) {
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t result = call();
    // Only result 1 counts as an answer, so failed requests leave the statistics alone.
    if (result == 1 && stats_)
        stats_->add(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    return result;
}

std::int32_t TimedLink::readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                                std::int32_t tries) {
    // The qualified name reaches the base's version; a plain readOne() would call this override
    // again without end.
    return timed([&] { return LineLink::readOne(address, reg, value, tries); });
}

std::int32_t TimedLink::readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count,
                                 std::int32_t* values, std::int32_t capacity, std::int32_t tries) {
    return timed([&] { return LineLink::readMany(address, reg, count, values, capacity, tries); });
}

std::int32_t TimedLink::write(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                              std::int32_t tries) {
    return timed([&] { return LineLink::write(address, reg, value, tries); });
}
