#include "StopSignal.h"

bool StopSignal::stop() {
    bool first = false;
    {
        const std::lock_guard lock(mutex_);
        first = !stopped_.exchange(true);
    }
    wake_.notify_all();
    return first;
}

bool StopSignal::sleepFor(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, time, [this] { return stopped(); });
}

// Taking the lock once orders the change before the waiter's next look: a waiter that looked before it is
// asleep by now, and the notification reaches it.
void StopSignal::wake() {
    { const std::lock_guard lock(mutex_); }
    wake_.notify_all();
}
