#include "archive/SystemArchiveClock.h"

#include <thread>

QDateTime SystemArchiveClock::now() {
    return QDateTime::currentDateTime();
}

void SystemArchiveClock::sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// Every change of the windows is announced; the limit only bounds the wait.
void SystemArchiveClock::idle(const ArchiveState& state, std::uint64_t seen) {
    state.waitForChange(seen, std::chrono::seconds(1));
}
