/*
 * Performs one journal read-out as a fixed sequence of blocking requests on the calling thread.
 * The position must come before the entries because it decides their order, and the operating time
 * because each entry's moment is computed from it. A failed request does not stop the sequence.
 */
#include "journal/JournalReader.h"

#include "journal/JournalDecoding.h"
#include "VKP417DLL.h"

#include <thread>

AlarmJournal JournalReader::read(std::int32_t deviceAddress) {
    // Kept as a member because the read helpers below all address the same device.
    address_ = static_cast<std::uint32_t>(deviceAddress);
    AlarmJournal journal;
    journal.deviceAddress = deviceAddress;
    const std::optional<std::int32_t> position = readOne(JournalDecoding::kPositionRegister);
    journal.positionRead = position.has_value();
    journal.position = position.value_or(0);
    journal.firmwareVersion = readOne(dll_nVerDevAdr).value_or(0);
    const std::optional<std::int32_t> minutes = readOperatingMinutes();
    journal.operatingTimeRead = minutes.has_value();
    journal.operatingMinutes = minutes.value_or(0);
    // If the position was not read, its 0 still gives a full order: 1, 2, 3, 4, 0.
    const auto order = JournalDecoding::readingOrder(journal.position);
    for (int i = 0; i < AlarmJournal::kEntries; ++i)
        journal.entries[i] = readEntry(order[i], journal.operatingMinutes);
    return journal;
}

std::optional<std::int32_t> JournalReader::readOne(std::uint32_t reg) {
    std::int32_t value = 0;
    const bool read = registers_.readRegister(address_, reg, value, kTries);
    // Paused after a failure too, so the next request is spaced the same either way.
    pause();
    return read ? std::optional(value) : std::nullopt;
}

std::optional<std::int32_t> JournalReader::readOperatingMinutes() {
    std::array<std::int32_t, 2> time{};
    const bool read = registers_.readRegisters(address_, JournalDecoding::kOperatingTimeRegister, time, kTries);
    pause();
    return read ? std::optional(JournalDecoding::operatingMinutes(time[0], time[1])) : std::nullopt;
}

JournalEntry JournalReader::readEntry(int ringPosition, std::int32_t operatingMinutes) {
    JournalDecoding::EntryRegisters registers{};
    const bool read =
        registers_.readRegisters(address_, JournalDecoding::entryRegister(ringPosition), registers, kTries);
    pause();
    JournalEntry entry = read ? JournalDecoding::entry(registers, operatingMinutes) : JournalEntry{};
    // Set after decoding, since that builds a fresh entry; an answered request with an unknown
    // code thus has read true but isValid() false.
    entry.read = read;
    entry.ringPosition = ringPosition;
    return entry;
}

void JournalReader::pause() const { std::this_thread::sleep_for(kPause); }
