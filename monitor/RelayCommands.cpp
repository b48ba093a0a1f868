/*
 * A first-in, first-out queue under one mutex; once closed it takes no more commands.
 */
#include "RelayCommands.h"

#include <utility>

RelayCommands::Offer RelayCommands::offer(const CommandRequest& request, const std::function<void()>& queued) {
    std::lock_guard lock(lock_);
    if (closed_)
        return Offer::Closed;
    if (waiting_.size() >= kLimit)
        return Offer::Full;
    waiting_.push_back(request);
    // The mutex is not recursive, so the callback must not call back into this queue.
    queued();
    return Offer::Queued;
}

std::deque<CommandRequest> RelayCommands::close() {
    std::lock_guard lock(lock_);
    closed_ = true;
    // The queue is left empty, so a later take() finds nothing.
    return std::exchange(waiting_, {});
}

std::optional<CommandRequest> RelayCommands::take() {
    std::lock_guard lock(lock_);
    if (waiting_.empty())
        return std::nullopt;
    CommandRequest oldest = std::move(waiting_.front());
    waiting_.pop_front();
    return oldest;
}
