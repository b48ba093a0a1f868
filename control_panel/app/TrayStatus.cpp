/*
 * Chooses the tray picture and tip for each update; a writer that is not running outranks the
 * record state and leaves the blink phase as it was.
 */
#include "app/TrayStatus.h"

#include "resources/PanelStrings.h"

TrayStatus::Shown TrayStatus::opening() {
    return {kIdlePicture, PanelText::trayArchive};
}

TrayStatus::Shown TrayStatus::next(const ArchiveState& archive) {
    if (archive.archiveRunning == 0)
        return {kImpossiblePicture, PanelText::trayRecordingImpossible};
    const std::int32_t record = archive.recordState;
    // While recording, the first update shows this idle pair, the second the recording one, and so
    // on in turn; paused wins when both bits are set.
    Shown shown{kIdlePicture, PanelText::trayRecordingOff};
    if (blinkOn_ && (record & ArchiveState::kPaused) != 0)
        shown = {kImpossiblePicture, PanelText::trayRecordingPaused};
    else if (blinkOn_ && (record & ArchiveState::kRecording) != 0)
        shown = {kRecordingPicture, PanelText::trayRecordingOn};
    blinkOn_ = !blinkOn_;
    return shown;
}
