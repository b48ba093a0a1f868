#pragma once
// One relay as its line thread last saw it: the poll record of a full cycle, the listed alarms with the
// value each showed when it became active (as the panel's alarm list shows it), and the link. The unit of what the broker and the archive get.

#include <QDateTime>
#include <array>
#include <cstdint>
#include <QString>

enum class RelayLink { Working, Failing, Lost };

struct RelaySnapshot {
    static constexpr int kMeasureCount = 46;
    static constexpr int kAlarmCount = 32;

    std::array<std::int32_t, kMeasureCount> measure{};
    std::uint32_t alarmMask = 0;
    // Each listed alarm's value as the panel's alarm list shows it ("12.3 А", "Нет", "err").
    std::array<QString, kAlarmCount> alarmValues{};
    std::array<QDateTime, kAlarmCount> alarmSince{};
    RelayLink link = RelayLink::Failing;
    QDateTime time;
};

// One alarm that became active or ended.
struct AlarmChange {
    int index = 0; // row of the relay's alarm table
    bool raised = false;
    QString value; // as the panel's alarm list shows it; empty when cleared
    QDateTime time;
};
