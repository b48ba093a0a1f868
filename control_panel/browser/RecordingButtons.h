#pragma once
// Which of the recording buttons "Запись", "Пауза" and "Стоп" are enabled in each state of recordState:
// idle offers only "Запись", recording "Пауза" and "Стоп", paused only "Пауза" (to resume).

#include <cstdint>

struct RecordingButtons {
    bool record = false;
    bool pause = false;
    bool stop = false;

    static RecordingButtons forState(std::int32_t recordState);
    bool operator==(const RecordingButtons&) const = default;
};
