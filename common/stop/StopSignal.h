#pragma once
// How a worker thread is told to end: a stop that ends its sleeps and waits at once, from any thread, and
// every later one before it begins. A worker sleeps out its pauses here and waits here for what another
// thread hands it (a withdrawn pause request, an answer); whoever changes what such a wait looks at calls
// wake() after the change.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class StopSignal {
public:
    StopSignal() = default;
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Any thread. True for the one call that stopped it, false when it was stopped already.
    bool stop();
    bool stopped() const { return stopped_.load(); }
    // Not stopped any more, for the next worker.
    void rearm() { stopped_ = false; }

    // Sleeps `time`, shorter when stopped; false when a stop ended it or had come before.
    bool sleepFor(std::chrono::milliseconds time);

    // Waits until `ready()` holds or a stop comes; true when ready and not stopped. `ready` is called under
    // the signal's lock, so a change that wake() follows is never missed.
    template <class Ready>
    bool waitUntil(Ready ready) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopped() || ready(); });
        return !stopped();
    }
    // After a change that a waiter's `ready` looks at: wakes the waiters.
    void wake();

private:
    std::mutex mutex_; // held by a sleeper or waiter from its look at the state until it sleeps
    std::condition_variable wake_;
    std::atomic<bool> stopped_{false};
};
