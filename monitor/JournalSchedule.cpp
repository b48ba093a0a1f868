/*
 * Decides after each cycle whether a journal read is due: a pending read waits only for its retry
 * time, otherwise the interval counts from the last read.
 */
#include "JournalSchedule.h"

bool JournalSchedule::due(bool answered, bool lost, bool alarmRaised, Clock::time_point now) {
    if (lost || alarmRaised) {
        // A new alarm or a lost link also cancels a running retry pause.
        pending_ = true;
        retryAt_ = {};
    }
    if (!answered)
        return false;
    if (pending_)
        return now >= retryAt_;
    return interval_.count() > 0 && now - lastRead_ >= interval_;
}

void JournalSchedule::readDone(bool complete, Clock::time_point now) {
    lastRead_ = now;
    pending_ = !complete;
    retryAt_ = complete ? Clock::time_point{} : now + kRetryPause;
}
