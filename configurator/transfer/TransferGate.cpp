/*
 * Passes the answer between threads: expectAnswer() empties it, answer() fills it, awaitAnswer()
 * waits for it.
 */
#include "transfer/TransferGate.h"

void TransferGate::expectAnswer() {
    const std::lock_guard lock(answerLock_);
    answer_.reset();
}

void TransferGate::answer(bool yes) {
    {
        const std::lock_guard lock(answerLock_);
        answer_ = yes;
    }
    // Woken after the lock is released, because the worker takes it again in given().
    stop_.wake();
}

bool TransferGate::awaitAnswer() {
    return stop_.waitUntil([this] { return given().has_value(); }) && *given();
}

std::optional<bool> TransferGate::given() const {
    const std::lock_guard lock(answerLock_);
    return answer_;
}
