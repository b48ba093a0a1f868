#include "ArchiveState.h"

#include <chrono>
#include <thread>

void ArchiveState::stopRecording() {
    recordState = 0;
    while (archiveRunning && tempFileOpen)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}
