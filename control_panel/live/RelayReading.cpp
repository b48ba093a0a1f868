/*
 * Answers two questions about a finished reading: why a value is absent, and how its alarm list
 * differs from an earlier one. Both work only from the readings' own fields and change nothing, so
 * a shared reading can be asked from several threads.
 */
#include "live/RelayReading.h"

#include "archive/RelayTimers.h"

#include <algorithm>

namespace {

constexpr int kSensorCount = 2;

RelayReading::Absence sensorAbsence(MeasureDecoding::Sensor sensor) {
    switch (sensor) {
    case MeasureDecoding::Sensor::Reading:
        return RelayReading::Absence::None;
    case MeasureDecoding::Sensor::Shorted:
        return RelayReading::Absence::SensorShorted;
    case MeasureDecoding::Sensor::Open:
        return RelayReading::Absence::SensorOpen;
    case MeasureDecoding::Sensor::Off:
        return RelayReading::Absence::SensorOff;
    }
    return RelayReading::Absence::None;
}

// Compares the serial, not the row number: a row that ended and was listed again has a new serial,
// so it counts as both ended and raised.
bool listed(const std::vector<RelayReading::Alarm>& alarms, const RelayReading::Alarm& alarm) {
    return std::any_of(alarms.begin(), alarms.end(),
                       [&](const RelayReading::Alarm& other) { return other.serial == alarm.serial; });
}

} // namespace

// The first reason that applies wins, so the order counts: a power value on firmware 24 is
// NotForFirmware even while the link is lost. `element` must lie within 0 to 45, as it indexes the
// values unchecked.
RelayReading::Absence RelayReading::absence(int element) const {
    if (element >= kFirstPower && firmware < kPowerFirmware)
        return Absence::NotForFirmware;
    if (link == Link::Lost)
        return Absence::LinkLost;
    if (!delivered.test(static_cast<std::size_t>(element)))
        return Absence::NotPolled;
    if (RelayTimers::isNone(element, values[static_cast<std::size_t>(element)]))
        return Absence::TimerNotRunning;
    const int sensor = element - kFirstTemperature;
    if (sensor >= 0 && sensor < kSensorCount)
        return sensorAbsence(sensors[static_cast<std::size_t>(sensor)]);
    return Absence::None;
}

std::vector<RelayReading::AlarmChange> RelayReading::alarmChangesSince(const RelayReading* before) const {
    // Without an earlier reading of the same epoch, nothing is reported as ended and every listed
    // alarm counts as raised.
    const bool sameList = before != nullptr && before->epoch == epoch;
    std::vector<AlarmChange> ended;
    if (sameList) {
        // An ended alarm carries this reading's time, as its own end time is not recorded.
        for (const Alarm& alarm : before->alarms)
            if (!listed(alarms, alarm))
                ended.push_back({alarm.index, false, {}, std::nullopt, time});
        std::sort(ended.begin(), ended.end(),
                  [](const AlarmChange& a, const AlarmChange& b) { return a.index < b.index; });
    }
    std::vector<AlarmChange> raised;
    for (auto alarm = alarms.rbegin(); alarm != alarms.rend(); ++alarm) // bottom first: the oldest row
        if (!sameList || !listed(before->alarms, *alarm))
            raised.push_back({alarm->index, true, alarm->valueText, alarm->value, alarm->since});
    std::vector<AlarmChange> changes;
    changes.reserve(ended.size() + raised.size());
    // A row that ended and was listed again ends first; within one update the rows go by number.
    std::merge(ended.begin(), ended.end(), raised.begin(), raised.end(), std::back_inserter(changes),
               [](const AlarmChange& a, const AlarmChange& b) { return a.index < b.index; });
    return changes;
}
