/*
 * Compares a new reading with the one last published, not with the one before it, so a slow drift
 * adds up until it passes the deadband.
 */
#include "StatePacing.h"

#include <cstdlib>

bool StatePacing::due(const RelayReading& now, const RelayReading* published, Clock::duration since) const {
    // The null test must stay first: the later terms dereference published.
    return !published || since >= settings_.interval || newsBetween(now, *published) || valuesMoved(now, *published);
}

bool StatePacing::newsBetween(const RelayReading& now, const RelayReading& published) {
    // Unequal alarm counts return here, which keeps the index loop below within both lists.
    if (now.link != published.link || now.firmware != published.firmware || now.stateWord != published.stateWord ||
        now.alarmMask != published.alarmMask || now.alarms.size() != published.alarms.size())
        return true;
    for (std::size_t i = 0; i < now.alarms.size(); ++i)
        if (now.alarms[i].index != published.alarms[i].index || now.alarms[i].valueText != published.alarms[i].valueText)
            return true;
    for (int row = 0; row < RelayReading::kValueCount; ++row)
        if (now.absence(row) != published.absence(row))
            return true;
    return false;
}

bool StatePacing::valuesMoved(const RelayReading& now, const RelayReading& published) const {
    for (int row = 0; row < RelayReading::kValueCount; ++row) {
        if (!now.exists(row) || !published.exists(row))
            continue; // a value that appeared or vanished is news of its own
        const std::int64_t before = published.values[std::size_t(row)];
        const std::int64_t step = std::llabs(std::int64_t(now.values[std::size_t(row)]) - before);
        // At 1 percent, a value published as 200 must move by 3: a step of 2 gives 200 > 200,
        // which is false. At 50 a step of 1 passes the share but not kFlicker, so it takes 2.
        if (settings_.deadbandPercent == 0 ? step > 0
                                           : step > kFlicker && step * 100 > std::llabs(before) * settings_.deadbandPercent)
            return true;
    }
    return false;
}
