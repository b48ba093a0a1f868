#pragma once

#include <cstddef>

// The process's peak resident memory (VmHWM) from a starting point on: the kernel's mark is set back to the
// memory in use at construction.
class PeakResidentMemory {
public:
    PeakResidentMemory();
    // Bytes the peak has grown by since construction.
    std::size_t growth() const;

private:
    std::size_t start_ = 0;

    static std::size_t statusField(const char* name);
};
