#pragma once
// The state the panel's threads share about the relay link: the link lock, the hand-over flags, the
// record of the current poll and the listed alarms. Flags and values are single 32-bit atomics.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

class PanelLinkState {
public:
    static constexpr int kMeasureCount = 46;
    using Measure = std::array<std::int32_t, kMeasureCount>;

    // Held around every single call into the panel link library, by every thread.
    std::mutex linkLock;

    std::atomic<std::int32_t> pollActive{0};
    std::atomic<std::int32_t> pollPauseRequest{0};
    std::atomic<std::int32_t> isConnected{0};
    std::atomic<std::int32_t> linkOk{0};
    std::atomic<std::int32_t> deviceVersion{0};
    std::atomic<std::uint32_t> alarmMask{0};
    // A journal read-out runs (from the button press to its last question).
    std::atomic<std::int32_t> journalBusy{0};

    // Held while a connect opens the port and starts its poller, and while a journal read-out decides
    // whether it borrows the poller's link or opens the port itself: the two never share the port.
    std::mutex handOverLock;
    // A journal read-out has opened the port itself; connecting waits until it is done.
    std::atomic<std::int32_t> portLent{0};

    // currentMeasure as one consistent poll: written and copied whole under a short lock.
    void publishMeasure(const Measure& measure);
    Measure measure() const;
    void clearMeasure() { publishMeasure(Measure{}); }

private:
    // Guards the copy of currentMeasure in and out, never a link call.
    mutable std::mutex measureLock_;
    std::array<std::atomic<std::int32_t>, kMeasureCount> currentMeasure_{};
};
