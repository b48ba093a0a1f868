#pragma once
// What the live link knows of one relay, shared between the thread that polls it and its readers (the
// window's supervision, the archive writer): single 32-bit atomics and the record of the last whole poll.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

class RelayState {
public:
    static constexpr int kMeasureCount = 46;
    using Measure = std::array<std::int32_t, kMeasureCount>;

    std::atomic<std::int32_t> isConnected{0};
    // The last request of the poll that tells the link's state was answered.
    std::atomic<std::int32_t> linkOk{0};
    std::atomic<std::int32_t> deviceVersion{0};
    // The alarms listed, one bit per row of the relay's alarm table.
    std::atomic<std::uint32_t> alarmMask{0};

    // currentMeasure as one consistent poll: written and copied whole under a short lock.
    void publishMeasure(const Measure& measure);
    Measure measure() const;
    void clearMeasure() { publishMeasure(Measure{}); }

private:
    // Guards the copy of currentMeasure in and out, never a link call.
    mutable std::mutex measureLock_;
    std::array<std::atomic<std::int32_t>, kMeasureCount> currentMeasure_{};
};
