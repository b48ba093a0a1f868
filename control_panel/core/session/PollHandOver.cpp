#include "PollHandOver.h"

#include <chrono>
#include <thread>

bool PollHandOver::pausePolling() {
    {
        const std::lock_guard lock(state_.handOverLock);
        if (state_.pollActive == 0) {
            state_.portLent = 1;
            return false;
        }
        state_.pollPauseRequest = 1;
    }
    // A poller that ends instead (disconnect, close) clears pollActive as well.
    while (state_.pollActive != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void PollHandOver::resumePolling() {
    state_.portLent = 0;
    state_.pollPauseRequest = 0;
}
