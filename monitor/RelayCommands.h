#pragma once
// The commands waiting for one relay: the broker's network thread offers them, the relay's line thread takes
// them between two cycles. Bounded: a full queue refuses, so a flood of commands never grows memory.

#include "CommandRequest.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class RelayCommands {
public:
    static constexpr std::size_t kLimit = 4;

    enum class Offer { Queued, Full, Closed };
    // Any thread. `queued` runs under the queue's lock, before any thread can take the command, so that what
    // it publishes goes out before the command's outcome.
    Offer offer(const CommandRequest& request, const std::function<void()>& queued);
    // The oldest waiting command; any thread.
    std::optional<CommandRequest> take();
    // No more commands are queued; those that wait are handed back.
    std::deque<CommandRequest> close();

private:
    std::mutex lock_; // guards waiting_ and closed_
    std::deque<CommandRequest> waiting_;
    bool closed_ = false;
};
