#include "transfer/TransferGate.h"

void TransferGate::requestStop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
}

bool TransferGate::stopRequested() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

bool TransferGate::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, duration, [this] { return stop_; });
}

void TransferGate::expectAnswer() {
    std::lock_guard lock(mutex_);
    answer_.reset();
}

void TransferGate::answer(bool yes) {
    {
        std::lock_guard lock(mutex_);
        answer_ = yes;
    }
    wake_.notify_all();
}

bool TransferGate::awaitAnswer() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stop_ || answer_.has_value(); });
    return !stop_ && *answer_;
}
