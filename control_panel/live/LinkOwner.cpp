#include "live/LinkOwner.h"

#include <thread>

namespace {

constexpr std::chrono::milliseconds kHandOverStep{1};

} // namespace

bool LinkOwner::beginJournal() {
    std::int32_t idle = 0;
    return journalBusy.compare_exchange_strong(idle, 1);
}

bool LinkOwner::pausePolling() {
    {
        const std::lock_guard lock(handOverLock_);
        if (pollActive == 0) {
            portLent = 1;
            return false;
        }
        pollPauseRequest = 1;
    }
    // A poller that ends instead (disconnect, close) clears pollActive as well.
    while (pollActive != 0)
        std::this_thread::sleep_for(kHandOverStep);
    return true;
}

void LinkOwner::resumePolling() {
    portLent = 0;
    pollPauseRequest = 0;
    pollerStop_.wake();
}

std::unique_lock<std::mutex> LinkOwner::claimForConnect() {
    std::unique_lock lock(handOverLock_);
    if (portLent != 0)
        lock.unlock();
    return lock;
}

void LinkOwner::pollerEnded() {
    pollPauseRequest = 0;
    pollActive = 0;
}

bool LinkOwner::holdWhilePauseRequested(const std::function<void()>& paused, const std::function<void()>& resumed) {
    if (pollPauseRequest == 0)
        return true;
    pollActive = 0;
    paused();
    if (!pollerStop_.waitUntil([this] { return pollPauseRequest == 0; }))
        return false;
    pollActive = 1;
    resumed();
    return true;
}

// The stop is set before the pause request is cleared: a paused poller that saw the request go first would
// otherwise resume for one more cycle.
void LinkOwner::stopPoller() {
    pollerStop_.stop();
    pollActive = 0;
    pollPauseRequest = 0;
}
