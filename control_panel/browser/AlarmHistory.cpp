/*
 * Compares each record's alarm mask with the one before, so an alarm held over many records gives
 * one row, and one that clears and returns gives another.
 */
#include "browser/AlarmHistory.h"

#include "resources/PanelStrings.h"
#include "VKP417DLL.h"

namespace {

constexpr int kAlarmBits = 32;

AlarmHistoryRow rowOf(int alarm, const _tagSTRUCT_DATA& record) {
    const _tagSTRUCT_ERR_INFO& info = dll_nErrInfo[alarm];
    return {alarm, QString::fromUtf16(info.wNumber), QString::fromUtf16(info.wName),
            QString::fromUtf16(info.wCode),
            PanelText::format(PanelText::browserTimeFormat, record.nHour, record.nMinute, record.nSecond)};
}

} // namespace

std::vector<AlarmHistoryRow> AlarmHistory::build(const std::vector<_tagSTRUCT_DATA>& records) {
    std::vector<AlarmHistoryRow> rows;
    // Starting from no alarms gives a row to those already set in the first record.
    std::uint32_t running = 0;
    for (const _tagSTRUCT_DATA& record : records) {
        const std::uint32_t changed = record.nAlarmMask ^ running;
        if (changed == 0)
            continue;
        // From mask 0011 to 0110 the changed bits are 0101; only bit 2 is also set now, so it
        // alone adds a row.
        for (int bit = 0; bit < kAlarmBits; ++bit)
            if (changed & (1u << bit) && record.nAlarmMask & (1u << bit))
                rows.push_back(rowOf(bit, record));
        running = record.nAlarmMask;
    }
    return rows;
}
