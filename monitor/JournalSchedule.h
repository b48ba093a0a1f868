#pragma once
// When a relay's journal is read: once the relay answers (at start and again after a lost link), after every
// alarm the monitor sees raised, and every `interval` (zero: never for the time alone). A read whose
// operating time did not come is tried again after kRetryPause, not with every cycle.

#include <chrono>

class JournalSchedule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kRetryPause{60};

    explicit JournalSchedule(std::chrono::minutes interval) : interval_(interval) {}

    // After a cycle: whether it answered or the link is lost, whether it saw an alarm raised.
    bool due(bool answered, bool lost, bool alarmRaised, Clock::time_point now);
    // The read was made; `complete` when its entries could be judged.
    void readDone(bool complete, Clock::time_point now);

private:
    std::chrono::minutes interval_;
    bool pending_ = true;
    Clock::time_point retryAt_{};
    Clock::time_point lastRead_{};
};
