#pragma once
// The archive writer's time: the local date and time, and its sleeps. The program uses the system clock;
// tests use a clock that advances by the time slept.

#include "archive/ArchiveState.h"

#include <QDateTime>
#include <chrono>
#include <cstdint>

class IArchiveClock {
public:
    virtual ~IArchiveClock() = default;
    virtual QDateTime now() = 0;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
    // The writer's wait while it has nothing to do (not recording, or paused), which ends as soon as the
    // state changes after `seen` (ArchiveState::changes). One 1 ms step unless a clock knows better.
    virtual void idle(const ArchiveState&, std::uint64_t) { sleep(std::chrono::milliseconds(1)); }
};
