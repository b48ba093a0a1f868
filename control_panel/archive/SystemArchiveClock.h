#pragma once

#include "IArchiveClock.h"

// Local wall-clock time and real sleeps.
class SystemArchiveClock : public IArchiveClock {
public:
    QDateTime now() override;
    void sleep(std::chrono::milliseconds duration) override;
};
