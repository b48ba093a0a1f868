#pragma once
// A clock for the writer's tests: time stands still until the writer sleeps, and each sleep advances it
// by exactly the time slept. Actions scheduled at a moment run on the sleeping thread as soon as the
// time reaches it, so a test presses "Пауза" or "Стоп" at an exact moment of the recording.

#include "archive/IArchiveClock.h"

#include <functional>
#include <map>

class FakeArchiveClock : public IArchiveClock {
public:
    explicit FakeArchiveClock(QDateTime start) : now_(std::move(start)) {}

    QDateTime now() override { return now_; }
    void sleep(std::chrono::milliseconds duration) override;

    // Runs action once the clock reaches start + after.
    void at(std::chrono::milliseconds after, std::function<void()> action);

private:
    QDateTime now_;
    QDateTime start_ = now_;
    std::multimap<QDateTime, std::function<void()>> actions_;
};
