#pragma once
// Reads the relay's journal: register 147, the version register, the operating time (98-99) and the five
// entries in ring order, each request with 3 attempts and followed by a 30 ms pause. A failed read leaves
// its value at 0, or its entry empty (and says so: `positionRead`, `operatingTimeRead`, the entry's `read`).

#include "journal/AlarmJournal.h"
#include "live/IRegisterReader.h"

#include <chrono>
#include <optional>

class JournalReader {
public:
    static constexpr std::int32_t kTries = 3;
    static constexpr std::chrono::milliseconds kPause{30};

    explicit JournalReader(IRegisterReader& registers) : registers_(registers) {}

    AlarmJournal read(std::int32_t deviceAddress);

private:
    std::optional<std::int32_t> readOne(std::uint32_t reg);
    std::optional<std::int32_t> readOperatingMinutes();
    JournalEntry readEntry(int ringPosition, std::int32_t operatingMinutes);
    void pause() const;

    IRegisterReader& registers_;
    std::uint32_t address_ = 0;
};
