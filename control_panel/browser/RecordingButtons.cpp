/*
 * Tests the recording bit first, so a paused bit without it still counts as idle.
 */
#include "browser/RecordingButtons.h"

#include "archive/ArchiveState.h"

RecordingButtons RecordingButtons::forState(std::int32_t recordState) {
    if (!(recordState & ArchiveState::kRecording))
        return {true, false, false};
    if (recordState & ArchiveState::kPaused)
        return {false, true, false};
    return {false, true, true};
}
