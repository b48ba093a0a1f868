/*
 * Keeps only the newest reading: put() overwrites latest_ and posts a flush only when flushPosted_
 * is clear.
 */
#include "live/ReadingSlot.h"

void ReadingSlot::put(RelayReadingPtr reading) {
    const std::lock_guard lock(mutex_);
    latest_ = std::move(reading);
    if (flushPosted_)
        return;
    flushPosted_ = true;
    flushes_.post([this] { flush(); });
}

void ReadingSlot::flush() {
    RelayReadingPtr reading;
    {
        const std::lock_guard lock(mutex_);
        reading.swap(latest_);
        flushPosted_ = false;
    }
    // Shown outside the lock, so put() never waits for show_; the pointer is null after a
    // discard().
    if (reading)
        show_(reading);
}

void ReadingSlot::discard() {
    const std::lock_guard lock(mutex_);
    latest_.reset();
}

bool ReadingSlot::waiting() const {
    const std::lock_guard lock(mutex_);
    return latest_ != nullptr;
}
