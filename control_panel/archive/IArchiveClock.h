#pragma once
// The archive writer's time: the local date and time, and its sleeps. The program uses the system clock;
// tests use a clock that advances by the time slept.

#include <QDateTime>
#include <chrono>

class IArchiveClock {
public:
    virtual ~IArchiveClock() = default;
    virtual QDateTime now() = 0;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};
