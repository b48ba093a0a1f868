/*
 * Runs the records of one file through three states (unknown, stopped, running) and collects one
 * MotorStart per run. Time is the sum of the steps between neighbouring records, so add() needs
 * them in file order. An open run reaches starts_ only through close(), so finish() has to come
 * before summary() is read.
 */
#include "archive/MotorStarts.h"

#include <algorithm>

namespace {

constexpr std::int64_t kDay = 24 * 3600;

std::int64_t secondOfDay(const _tagSTRUCT_DATA& record) {
    return record.nHour * 3600 + record.nMinute * 60 + record.nSecond;
}

// From 23:59:50 to 00:00:10 the difference is -86380 s, more than half a day back, and adding a
// day gives 20 s. From 03:00:00 to 02:00:05 it is -3595 s and counts as 0.
std::int64_t step(const _tagSTRUCT_DATA& from, const _tagSTRUCT_DATA& to) {
    const std::int64_t difference = secondOfDay(to) - secondOfDay(from);
    if (difference >= 0)
        return difference;
    return -difference > kDay / 2 ? difference + kDay : 0;
}

} // namespace

std::int32_t MotorStarts::largestPhaseCurrent(const _tagSTRUCT_DATA& record) {
    return std::max({record.nValue[0], record.nValue[1], record.nValue[2]});
}

void MotorStarts::add(const _tagSTRUCT_DATA& record) {
    if (previous_)
        elapsed_ += step(*previous_, record);
    previous_ = record;
    const bool connected = record.nLink == 1;
    const std::int32_t current = largestPhaseCurrent(record);
    if (first_ && connected && current >= kRunningFrom)
        runningAtStart_ = true;
    first_ = false;
    if (!connected) {
        if (motor_ == Motor::running)
            close(MotorStart::End::linkLost);
        // Has to follow close(), which leaves the state at stopped; otherwise a motor already
        // running when the link returns would count as a new start.
        motor_ = Motor::unknown;
        return;
    }
    // The gap between the two limits keeps a wavering current from switching the state: at 7
    // tenths a stopped motor stays stopped and a running one stays running.
    switch (motor_) {
    case Motor::unknown:
        if (current < kStoppedBelow)
            motor_ = Motor::stopped;
        break;
    case Motor::stopped:
        if (current >= kRunningFrom)
            begin(record);
        break;
    case Motor::running:
        // Comes before the stop test so that the record ending the run still counts in its
        // duration and final heating.
        follow(record);
        if (current < kStoppedBelow)
            close(MotorStart::End::stopped);
        break;
    }
    // Updated after the switch, because begin() needs the heating of the record before the start.
    lastHeating_ = record.nValue[kHeating];
}

void MotorStarts::finish() {
    if (motor_ == Motor::running)
        close(MotorStart::End::fileEnded);
    motor_ = Motor::unknown;
}

void MotorStarts::begin(const _tagSTRUCT_DATA& record) {
    motor_ = Motor::running;
    runStarted_ = elapsed_;
    run_ = {};
    run_.hour = record.nHour;
    run_.minute = record.nMinute;
    run_.second = record.nSecond;
    run_.heatingBefore = lastHeating_;
    follow(record);
}

void MotorStarts::follow(const _tagSTRUCT_DATA& record) {
    run_.peak = std::max(run_.peak, largestPhaseCurrent(record));
    // Zero counts as not recorded and leaves the earlier value; a later nonzero value replaces it.
    if (record.nValue[kStartCurrent] != 0)
        run_.relayStartCurrent = record.nValue[kStartCurrent];
    if (record.nValue[kStartTime] != 0)
        run_.relayStartTime = record.nValue[kStartTime];
    run_.heatingAfter = record.nValue[kHeating];
    run_.duration = elapsed_ - runStarted_;
}

void MotorStarts::close(MotorStart::End end) {
    run_.end = end;
    starts_.push_back(run_);
    motor_ = Motor::stopped;
}

MotorStartSummary MotorStarts::summary() const {
    MotorStartSummary summary;
    summary.count = int(starts_.size());
    summary.span = elapsed_;
    summary.runningAtStart = runningAtStart_;
    // Tenths of a start an hour, rounded to nearest by doubling both sides: 5 starts in 7000 s
    // give 367000 / 14000 = 26, or 2.6 an hour, where the exact figure is about 25.7 tenths.
    if (elapsed_ > 0)
        summary.startsPerHourTenths = (summary.count * 36000LL * 2 + elapsed_) / (2 * elapsed_);
    for (const MotorStart& start : starts_) {
        // value_or(0) gives the optional its first value; without any start both maxima stay
        // empty.
        summary.longestRun = std::max(summary.longestRun.value_or(0), start.duration);
        summary.highestPeak = std::max(summary.highestPeak.value_or(0), start.peak);
    }
    return summary;
}
