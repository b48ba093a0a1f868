#pragma once
// The alarm list kept in line with the relay's alarm word: rows added on top with the alarm's value and
// time when an alarm becomes active, removed when it ends; the mask says which rows are listed.

#include "live/RelayReading.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct _tagSTRUCT_ERR_INFO;

class AlarmTracker {
public:
    // Reads the alarm's value register (one request); nullopt when the read failed.
    using ValueReader = std::function<std::optional<std::int32_t>(std::uint32_t reg)>;

    static constexpr int kLostLinkRow = 14;
    static constexpr int kNoStartRow = 31;

    explicit AlarmTracker(ValueReader readValue) : readValue_(std::move(readValue)) {}

    // After a successful read of the state word and the alarm word (registers 241, 242).
    void update(std::uint32_t stateWord, std::uint32_t alarmWord, bool noStart);
    // The list is emptied: no alarm is listed and the lamp is no longer known.
    void cleared();
    // The relay no longer answers: the alarm lamp on and the lost-link row, in a list emptied before.
    void reportLostLink();

    std::uint32_t mask() const { return mask_; }
    const std::vector<RelayReading::Alarm>& alarms() const { return alarms_; }
    // The alarm lamp as the list's last update left it; unknown after a reset.
    std::optional<bool> lamp() const { return lamp_; }

    // Column 3: "Нет" for an alarm without a register, else the value read ("err" when that failed).
    static QString valueText(const _tagSTRUCT_ERR_INFO& info, std::optional<std::int32_t> value);
    // The number that text shows, in the alarm's unit; none for "Нет" and "err".
    static std::optional<double> valueNumber(const QString& text);

private:
    ValueReader readValue_;
    std::uint32_t mask_ = 0;
    std::vector<RelayReading::Alarm> alarms_; // top first
    std::optional<bool> lamp_;
    std::uint64_t serial_ = 0;

    void added(int index);
    void ended(int index);
    void list(int index, const QString& valueText);
};
