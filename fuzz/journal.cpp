// The decoding of the relay's journal registers and the HTML report made from them. Input: the register
// values as the relay sends them (16-bit words): register 147, the version register, registers 98 and 99,
// then per entry a byte whose low bit says the read failed and its four registers.
// Oracles: the reading order visits each ring position once, starting after the position read; an entry is
// valid exactly when its code has a row in the alarm table, and keeps that code; the report has one row per
// valid entry.

#include "Cp1251.h"
#include "FuzzInput.h"
#include "journal/JournalDecoding.h"
#include "journal/JournalReport.h"
#include "resources/PanelStrings.h"
#include "VKP417DLL.h"

#include <algorithm>
#include <iterator>

namespace {

void checkOrder(const std::array<int, AlarmJournal::kEntries>& order, std::int32_t position) {
    std::array<int, AlarmJournal::kEntries> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < AlarmJournal::kEntries; ++i)
        fuzzCheck(sorted[std::size_t(i)] == i, "reading order is not a permutation of the ring");
    const int start = position + 1 >= AlarmJournal::kEntries ? 0 : position + 1;
    fuzzCheck(order[0] == start, "reading order starts elsewhere");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    AlarmJournal journal;
    journal.deviceAddress = in.byte();
    journal.position = in.word();
    journal.firmwareVersion = in.word();
    const std::int32_t r98 = in.word();
    journal.operatingMinutes = JournalDecoding::operatingMinutes(r98, in.word());
    const auto order = JournalDecoding::readingOrder(journal.position);
    checkOrder(order, journal.position);

    for (std::size_t i = 0; i < order.size(); ++i) {
        const bool failed = in.byte() & 1;
        JournalDecoding::EntryRegisters registers{};
        for (std::int32_t& r : registers)
            r = in.word();
        fuzzCheck(JournalDecoding::entryRegister(order[i]) >= JournalDecoding::kFirstEntryRegister,
                  "entry register");
        if (failed)
            continue;
        journal.entries[i] = JournalDecoding::entry(registers, journal.operatingMinutes);
        const bool known = registers[0] < std::int32_t(std::size(dll_nErrInfo));
        fuzzCheck(journal.entries[i].isValid() == known, "entry validity");
        if (known)
            fuzzCheck(journal.entries[i].code == registers[0] &&
                          journal.entries[i].name.size() <= JournalDecoding::kTextLimit,
                      "entry code or name");
    }

    const QByteArray rowOpen =
        QByteArray::fromStdString(Cp1251::fromUtf16(PanelText::journalRowOpen.toStdU16String()));
    static const qsizetype templateRows = JournalReport::render(AlarmJournal{}).count(rowOpen);
    fuzzCheck(JournalReport::render(journal).count(rowOpen) - templateRows ==
                  qsizetype(journal.validEntries().size()),
              "report rows");
    return 0;
}
