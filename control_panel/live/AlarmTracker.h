#pragma once
// The alarm list kept in line with the relay's alarm word: rows added on top with the alarm's value and
// time when an alarm becomes active, removed by number when it ends; alarmMask says which rows are listed.

#include "live/IPanelView.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

struct _tagSTRUCT_ERR_INFO;

class AlarmTracker {
public:
    // Reads the alarm's value register (one request); nullopt when the read failed.
    using ValueReader = std::function<std::optional<std::int32_t>(std::uint32_t reg)>;

    static constexpr int kLostLinkRow = 14;
    static constexpr int kNoStartRow = 31;

    AlarmTracker(IPanelView& view, std::atomic<std::uint32_t>& alarmMask, ValueReader readValue)
        : view_(view), alarmMask_(alarmMask), readValue_(std::move(readValue)) {}

    // After a successful read of the state word and the alarm word (registers 241, 242).
    void update(std::uint32_t stateWord, std::uint32_t alarmWord, bool noStart);
    // The list was emptied: no alarm is listed.
    void cleared() { alarmMask_ = 0; }
    // The relay no longer answers: the alarm lamp on and the lost-link row, in a list emptied before.
    void reportLostLink();

    // The row of alarm `index` as listed, with its value text and the time it is added.
    static AlarmRow row(int index, const QString& value);
    // Column 3: "Нет" for an alarm without a register, else the value read ("err" when that failed).
    static QString valueText(const _tagSTRUCT_ERR_INFO& info, std::optional<std::int32_t> value);

private:
    IPanelView& view_;
    std::atomic<std::uint32_t>& alarmMask_;
    ValueReader readValue_;

    void added(int index);
    void ended(int index);
};
