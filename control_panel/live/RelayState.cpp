/*
 * Passes the newest reading between threads by exchanging its shared pointer under readingLock_.
 */
#include "live/RelayState.h"

void RelayState::publish(RelayReadingPtr reading) {
    const std::lock_guard lock(readingLock_);
    reading_ = std::move(reading);
}

RelayReadingPtr RelayState::reading() const {
    const std::lock_guard lock(readingLock_);
    return reading_;
}
