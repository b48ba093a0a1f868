#pragma once
// What the live link knows of one relay, shared between the thread that polls it and its readers (the
// window's supervision, the archive writer): single 32-bit atomics and the reading of the last whole poll.

#include "live/RelayReading.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class RelayState {
public:
    std::atomic<std::int32_t> isConnected{0};
    // The last request of the poll that tells the link's state was answered.
    std::atomic<std::int32_t> linkOk{0};
    std::atomic<std::int32_t> deviceVersion{0};
    // The alarms listed, one bit per row of the relay's alarm table.
    std::atomic<std::uint32_t> alarmMask{0};

    // The reading of the last whole poll, exchanged under a short lock; never null.
    void publish(RelayReadingPtr reading);
    RelayReadingPtr reading() const;
    // Its values (currentMeasure).
    RelayReading::Values measure() const { return reading()->values; }
    // Nothing polled (connect and disconnect).
    void clearReading() { publish(std::make_shared<const RelayReading>()); }

private:
    // Guards the pointer's exchange, never a link call.
    mutable std::mutex readingLock_;
    RelayReadingPtr reading_ = std::make_shared<const RelayReading>();
};
