#include "journal/JournalReader.h"

#include "journal/JournalDecoding.h"
#include "VKP417DLL.h"

#include <thread>

AlarmJournal JournalReader::read(std::int32_t deviceAddress) {
    address_ = static_cast<std::uint32_t>(deviceAddress);
    AlarmJournal journal;
    journal.deviceAddress = deviceAddress;
    journal.position = readOne(JournalDecoding::kPositionRegister);
    journal.firmwareVersion = readOne(dll_nVerDevAdr);
    journal.operatingMinutes = readOperatingMinutes();
    const auto order = JournalDecoding::readingOrder(journal.position);
    for (int i = 0; i < AlarmJournal::kEntries; ++i)
        journal.entries[i] = readEntry(order[i], journal.operatingMinutes);
    return journal;
}

std::int32_t JournalReader::readOne(std::uint32_t reg) {
    std::int32_t value = 0;
    if (!registers_.readRegister(address_, reg, value, kTries))
        value = 0;
    pause();
    return value;
}

std::int32_t JournalReader::readOperatingMinutes() {
    std::array<std::int32_t, 2> time{};
    const bool read = registers_.readRegisters(address_, JournalDecoding::kOperatingTimeRegister, time, kTries);
    pause();
    return read ? JournalDecoding::operatingMinutes(time[0], time[1]) : 0;
}

JournalEntry JournalReader::readEntry(int ringPosition, std::int32_t operatingMinutes) {
    JournalDecoding::EntryRegisters registers{};
    const bool read =
        registers_.readRegisters(address_, JournalDecoding::entryRegister(ringPosition), registers, kTries);
    pause();
    return read ? JournalDecoding::entry(registers, operatingMinutes) : JournalEntry{};
}

void JournalReader::pause() const { std::this_thread::sleep_for(kPause); }
