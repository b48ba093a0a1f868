#pragma once
// One poll cycle of one relay as it leaves the cycle: the 46 values of the poll record (as the archive
// record stores them) with, for each, whether it exists and why not; the state word, the alarm list, the
// marks and scales, the power computation, the firmware, the link and the line's statistics of that relay.
// Handed out as std::shared_ptr<const RelayReading>: whoever holds one holds a whole cycle that never
// changes, whatever the polling thread does next.

#include "live/MeasureDecoding.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct RelayReading {
    static constexpr int kValueCount = 46;
    static constexpr int kAlarmCount = 32;
    static constexpr std::int32_t kPowerFirmware = 25;
    // Elements of the poll record: the two temperatures, then the heating, then the powers to the end.
    static constexpr int kFirstTemperature = 28;
    static constexpr int kFirstPower = 31;
    using Values = MeasureDecoding::Values;

    // Why a value of the poll record does not exist; None: it does.
    enum class Absence {
        None,
        NotPolled,
        NotForFirmware,
        TimerNotRunning,
        SensorOpen,
        SensorShorted,
        SensorOff,
        LinkLost,
    };
    enum class Link { NotPolled, Working, Failing, Lost };

    // One row of the alarm list.
    struct Alarm {
        int index = 0;       // row of the relay's alarm table
        QString valueText;   // as the list shows it: "12.3 А", "Нет", "err"; empty for the lost link
        std::optional<double> value; // the number of that text in the alarm's unit, where there is one
        QDateTime since;
        std::uint64_t serial = 0; // the order in which the rows were listed, oldest lowest

        bool operator==(const Alarm&) const = default;
    };

    // An alarm that became active (listed) or ended (no longer listed) between two readings.
    struct AlarmChange {
        int index = 0;
        bool raised = false;
        QString valueText; // empty when cleared
        std::optional<double> value;
        QDateTime time;
    };

    struct Scales {
        std::optional<std::pair<std::int32_t, std::int32_t>> ratedCurrents; // registers 150 (low), 151 (high)
        std::optional<std::int32_t> currentScale; // the non-zero rated current the current bars were scaled by
        std::optional<std::pair<std::int32_t, std::int32_t>> lineVoltageMarks; // upper (177), lower (174)
        std::optional<std::int32_t> autoRecloseDelay;                          // register 184
        std::optional<std::int32_t> averagingTime;                             // register 153, seconds

        bool operator==(const Scales&) const = default;
    };

    // The requests of this relay since the connect.
    struct LineStatistics {
        std::uint64_t requests = 0, answers = 0, timeOuts = 0, crcErrors = 0, exceptions = 0;
        QDateTime lastAnswer;
        std::chrono::milliseconds roundTrip{0}; // of the last answered request
    };

    Values values{};
    // Values read since the connect or the last reset; the others are not (yet) the relay's.
    std::bitset<kValueCount> delivered;
    std::array<MeasureDecoding::Sensor, 2> sensors{MeasureDecoding::Sensor::Reading, MeasureDecoding::Sensor::Reading};
    std::optional<std::uint32_t> stateWord;
    std::optional<bool> alarmLamp;
    std::uint32_t alarmMask = 0;
    std::vector<Alarm> alarms; // top of the list first
    Scales scales;
    bool highSpeed = false;
    bool noStart = false;
    std::optional<std::uint32_t> heating; // V of registers 132, 133 (1100000 = 100 %)
    std::optional<MeasureDecoding::Power> power;
    std::uint64_t powerComputations = 0; // every successful read of the power factors counts
    std::int32_t firmware = 0;
    Link link = Link::NotPolled;
    bool paused = false; // a journal read-out holds the line
    // Some request of this cycle was answered: its values are the relay's of now.
    bool answered = false;
    // Counts the resets of the shown state (connect, reset, lost-link report): a reading of another epoch
    // than the last one shown is shown whole.
    std::uint64_t epoch = 0;
    LineStatistics statistics;
    QDateTime time;

    // The one rule of whether value `element` exists, for the window, the archive and the monitor.
    Absence absence(int element) const;
    bool exists(int element) const { return absence(element) == Absence::None; }

    // What changed in the alarm list since `before` (none: an empty list), in the order it happened:
    // ended and raised rows by row number, rows of several updates in the order they were listed. A reading
    // of another epoch starts a list of its own: the rows of `before` vanish without an end.
    std::vector<AlarmChange> alarmChangesSince(const RelayReading* before) const;
};

using RelayReadingPtr = std::shared_ptr<const RelayReading>;
