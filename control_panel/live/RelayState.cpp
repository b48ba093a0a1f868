#include "live/RelayState.h"

void RelayState::publishMeasure(const Measure& measure) {
    const std::lock_guard lock(measureLock_);
    for (int i = 0; i < kMeasureCount; ++i)
        currentMeasure_[i].store(measure[i], std::memory_order_relaxed);
}

RelayState::Measure RelayState::measure() const {
    const std::lock_guard lock(measureLock_);
    Measure copy{};
    for (int i = 0; i < kMeasureCount; ++i)
        copy[i] = currentMeasure_[i].load(std::memory_order_relaxed);
    return copy;
}
