/*
 * Pure conversions from raw journal registers to ring positions, register numbers, minutes and
 * display texts. The entry conversion builds on the text helpers and takes name, unit and divisor
 * from the alarm table row that the code indexes.
 */
#include "journal/JournalDecoding.h"

#include "resources/PanelStrings.h"
#include "VKP417DLL.h"

#include <iterator>

namespace JournalDecoding {

// Position 2 gives 3, 4, 0, 1, 2: the entry at the position itself is read last.
std::array<int, AlarmJournal::kEntries> readingOrder(std::int32_t position) {
    std::array<int, AlarmJournal::kEntries> order{};
    std::int32_t i = position;
    for (int& ringPosition : order) {
        ++i;
        if (i >= AlarmJournal::kEntries)
            i = 0;
        ringPosition = i;
    }
    return order;
}

// Ring position 3 starts at register 243 + 4 × 3 = 255.
std::uint32_t entryRegister(int ringPosition) {
    return kFirstEntryRegister + static_cast<std::uint32_t>(kEntryRegisters * ringPosition);
}

std::int32_t operatingMinutes(std::int32_t r98, std::int32_t r99) { return r98 * 256 + r99; }

QString durationText(std::int32_t minutes) {
    return PanelText::format(PanelText::journalDurationFormat, minutes / 60, minutes % 60);
}

QString valueText(std::int32_t divisor, std::int32_t raw, const QString& unit) {
    // Kept in a named variable because the formatting calls below read it through a raw pointer.
    const QByteArray unitText = unit.toUtf8();
    if (divisor > 0) {
        const float value = static_cast<float>(raw) / static_cast<float>(divisor);
        return QString::asprintf(PanelText::journalDecimalValueFormat.toUtf8().constData(),
                                 static_cast<double>(value), unitText.constData());
    }
    return QString::asprintf(PanelText::journalWholeValueFormat.toUtf8().constData(), static_cast<int>(raw),
                             unitText.constData());
}

JournalEntry entry(const EntryRegisters& registers, std::int32_t operatingMinutes) {
    const std::int32_t code = registers[0];
    // The code indexes the table directly, so it must be checked against both ends first.
    if (code < 0 || code >= static_cast<std::int32_t>(std::size(dll_nErrInfo)))
        return {};
    const _tagSTRUCT_ERR_INFO& row = dll_nErrInfo[code];
    // With E2 = 1 and E3 = 44 the age is 300 minutes; at 1000 operating minutes the alarm is
    // stamped 700, shown as 11 hours 40 minutes.
    const std::int32_t age = registers[2] * 256 + registers[3];
    return {QString::fromUtf16(row.wName).left(kTextLimit), durationText(operatingMinutes - age),
            valueText(row.nDivisor, registers[1], QString::fromUtf16(row.wUnit)), code, registers[1],
            operatingMinutes - age};
}

} // namespace JournalDecoding
