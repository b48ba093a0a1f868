#pragma once
// The writer's source in tests: reads the relay's measurement registers 100 to 127 (elements 0 to 27, taken
// unchanged) through the panel link at each snapshot, as a poll would. The port must be open.

#include "archive/IArchiveSource.h"

#include <cstdint>

class SimulatorSource : public IArchiveSource {
public:
    static constexpr int kFirstRegister = 100;
    static constexpr int kElements = 28;

    explicit SimulatorSource(std::uint32_t address = 1) : address_(address) {}
    ArchiveSnapshot snapshot() override;

private:
    std::uint32_t address_;
};
