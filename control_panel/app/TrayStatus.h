#pragma once
// The notification-area icon's picture and tip from the archive writer's state, once a second. The blink
// phase starts off and flips at every update while the writer runs, so the icon blinks while recording
// or paused.

#include "archive/ArchiveState.h"

#include <QString>

class TrayStatus {
public:
    static constexpr int kIdlePicture = 177;
    static constexpr int kRecordingPicture = 176;
    static constexpr int kImpossiblePicture = 178; // also the paused picture

    struct Shown {
        int picture;
        QString tip;
        bool operator==(const Shown&) const = default;
    };

    // What the icon shows when the window opens.
    static Shown opening();

    // The picture and tip of this second.
    Shown next(const ArchiveState& archive);

private:
    bool blinkOn_ = false;
};
