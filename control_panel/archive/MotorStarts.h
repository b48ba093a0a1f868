#pragma once
// The motor's starts in a recording. A start is the largest of the three phase currents (values 0 to 2,
// tenths of an ampere) rising from stopped (below kStoppedBelow) to at least kRunningFrom in a record taken
// while the relay answered. The run lasts until the current falls below kStoppedBelow again; the link
// breaking or the file ending cuts it short, and says so. A motor found running where a recording begins or
// the link returns is no start: only a rise from stopped is. Record times are local times of day: a step back
// of more than 12 hours is midnight passing, a shorter one (the clock set back at the end of summer time)
// counts as no time.

#include "archive/ArchiveRecord.h"

#include <cstdint>
#include <optional>
#include <vector>

struct MotorStart {
    enum class End { stopped, linkLost, fileEnded };

    std::uint16_t hour = 0, minute = 0, second = 0;
    // Seconds from the first record of the run to the one that ends it.
    std::int64_t duration = 0;
    // The largest phase current of the run, tenths of an ampere.
    std::int32_t peak = 0;
    // The relay's own start current (tenths of an ampere) and start time (s), where the run recorded them.
    std::optional<std::int32_t> relayStartCurrent, relayStartTime;
    // Heating (%) in the last record before the start and in the record that ends the run.
    std::int32_t heatingBefore = 0, heatingAfter = 0;
    End end = End::stopped;
};

struct MotorStartSummary {
    int count = 0;
    // Seconds from the first record to the last.
    std::int64_t span = 0;
    // Starts an hour over the span, in tenths; none for a span of no time.
    std::optional<std::int64_t> startsPerHourTenths;
    std::optional<std::int64_t> longestRun;
    std::optional<std::int32_t> highestPeak;
    // The first record found the motor running (connected, at least kRunningFrom).
    bool runningAtStart = false;
};

class MotorStarts {
public:
    static constexpr std::int32_t kStoppedBelow = 5; // 0.5 A
    static constexpr std::int32_t kRunningFrom = 10; // 1.0 A
    static constexpr int kStartCurrent = 10, kStartTime = 12, kHeating = 30;

    // The records of one file, in file order.
    void add(const _tagSTRUCT_DATA& record);
    // The file has ended: a run still going ends with it.
    void finish();

    const std::vector<MotorStart>& starts() const { return starts_; }
    MotorStartSummary summary() const;

    static std::int32_t largestPhaseCurrent(const _tagSTRUCT_DATA& record);

private:
    enum class Motor { unknown, stopped, running };

    void begin(const _tagSTRUCT_DATA& record);
    void follow(const _tagSTRUCT_DATA& record);
    void close(MotorStart::End end);

    Motor motor_ = Motor::unknown;
    std::optional<_tagSTRUCT_DATA> previous_;
    std::int64_t elapsed_ = 0;    // seconds since the first record
    std::int64_t runStarted_ = 0; // elapsed_ at the start of the open run
    std::int32_t lastHeating_ = 0;
    bool first_ = true, runningAtStart_ = false;
    MotorStart run_;
    std::vector<MotorStart> starts_;
};
