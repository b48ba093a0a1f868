/*
 * Measures how far the process's peak memory rises by resetting the kernel's mark, noting it, and
 * later comparing it with a fresh reading.
 */
#include "PeakResidentMemory.h"

#include <fstream>
#include <stdexcept>
#include <string>

PeakResidentMemory::PeakResidentMemory() {
    // The temporary stream is flushed and closed at the end of this statement, so the reset
    // precedes the reading below.
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak mark back to the memory in use
    start_ = statusField("VmHWM:");
}

std::size_t PeakResidentMemory::growth() const {
    const std::size_t peak = statusField("VmHWM:");
    // The sizes are unsigned, so a lower peak must give 0 instead of wrapping around.
    return peak > start_ ? peak - start_ : 0;
}

std::size_t PeakResidentMemory::statusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kilobytes = 0;
    while (status >> key) {
        // The kernel reports kilobytes: 2048 becomes 2097152 bytes.
        if (key == name && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(4096, '\n');
    }
    throw std::runtime_error(std::string("no ") + name + " in /proc/self/status");
}
