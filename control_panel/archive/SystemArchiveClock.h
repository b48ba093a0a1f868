#pragma once

#include "archive/IArchiveClock.h"

// Local wall-clock time and real sleeps; an idle writer sleeps until the state changes.
class SystemArchiveClock : public IArchiveClock {
public:
    QDateTime now() override;
    void sleep(std::chrono::milliseconds duration) override;
    void idle(const ArchiveState& state, std::uint64_t seen) override;
};
