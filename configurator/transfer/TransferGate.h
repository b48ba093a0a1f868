#pragma once
// What the GUI thread and a transfer worker share: the stop request, the pauses between rows, and the
// answer to a question the worker asked. A stop ends every wait of the worker at once, so the GUI thread
// can always end a transfer and join its thread, even while a question is open.

#include "StopSignal.h"

#include <chrono>
#include <mutex>
#include <optional>

class TransferGate {
public:
    // GUI thread: the transfer is to end; wakes the worker.
    void requestStop() { stop_.stop(); }
    bool stopRequested() const { return stop_.stopped(); }

    // Worker: sleeps `duration`; false when a stop ended it (or came before).
    bool pause(std::chrono::milliseconds duration) { return stop_.sleepFor(duration); }

    // Worker, before handing a question to the GUI thread: no answer yet.
    void expectAnswer();
    // GUI thread: the person's answer.
    void answer(bool yes);
    // Worker: waits for the answer; a stop gives No.
    bool awaitAnswer();

private:
    StopSignal stop_;
    mutable std::mutex answerLock_; // guards answer_
    std::optional<bool> answer_;

    std::optional<bool> given() const;
};
