#pragma once
// What the archive writer shares with the windows, owned apart from both so that it outlives the writer's
// thread and the archive browser alike. Each value is written by one side and polled by the other.

#include <atomic>
#include <cstdint>

class ArchiveState {
public:
    static constexpr std::int32_t kRecording = 1; // recordState bit 0
    static constexpr std::int32_t kPaused = 2;    // recordState bit 1

    std::atomic<std::int32_t> archiveRunning{0}; // the writer's loop runs
    std::atomic<std::int32_t> recordState{0};    // 0 idle, 1 recording, 3 paused
    std::atomic<std::int32_t> tempFileOpen{0};   // the writer holds a temporary file, or finishes it
    std::atomic<std::int32_t> recordInterval{1}; // seconds, from the stored settings
    std::atomic<std::int32_t> droppedRecords{0}; // records of this recording that did not reach the file

    bool recording() const { return recordState & kRecording; }
    // Paused while recording: a pause without recording holds nothing back.
    bool paused() const { return recordState == (kRecording | kPaused); }

    // "Запись": switches recording on.
    void record() { recordState |= kRecording; }
    // "Пауза": pauses, or resumes a paused recording.
    void togglePause() { recordState ^= kPaused; }
    // "Стоп" and the main window's close: switches recording off and returns once the writer has finished
    // its temporary file (or has ended), checking every 100 ms.
    void stopRecording();
};
