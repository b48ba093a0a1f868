/*
 * Changes the recording flags and wakes waiting threads through a counter: each change raises it
 * under the lock, then notifies.
 */
#include "archive/ArchiveState.h"

#include <thread>

void ArchiveState::record() {
    recordState |= kRecording;
    announceChange();
}

void ArchiveState::togglePause() {
    recordState ^= kPaused;
    announceChange();
}

void ArchiveState::stopRecording() {
    recordState = 0;
    announceChange();
    while (archiveRunning && tempFileOpen)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void ArchiveState::endWriter() {
    archiveRunning = 0;
    announceChange();
}

std::uint64_t ArchiveState::changes() const {
    const std::lock_guard lock(changeLock_);
    return changes_;
}

void ArchiveState::waitForChange(std::uint64_t seen, std::chrono::milliseconds limit) const {
    std::unique_lock lock(changeLock_);
    // The counter, not the wake-up itself, ends the wait early, so spurious wake-ups are ignored.
    changed_.wait_for(lock, limit, [&] { return changes_ != seen; });
}

void ArchiveState::announceChange() {
    {
        const std::lock_guard lock(changeLock_);
        ++changes_;
    }
    // The lock is released first, so woken threads need not wait for it.
    changed_.notify_all();
}
