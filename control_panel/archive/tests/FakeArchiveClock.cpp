/*
 * Sleeping moves the time forward in one step, then runs the actions now due, earliest first, on
 * the caller's thread.
 */
#include "FakeArchiveClock.h"

void FakeArchiveClock::sleep(std::chrono::milliseconds duration) {
    now_ = now_.addMSecs(duration.count());
    while (!actions_.empty() && actions_.begin()->first <= now_) {
        // Taken out before it runs, so an action may itself call at() without upsetting the loop.
        const auto action = actions_.begin()->second;
        actions_.erase(actions_.begin());
        action();
    }
}

void FakeArchiveClock::at(std::chrono::milliseconds after, std::function<void()> action) {
    actions_.emplace(start_.addMSecs(after.count()), std::move(action));
}
