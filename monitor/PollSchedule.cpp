/*
 * Sets each relay's next poll time from how its last cycle went.
 */
#include "PollSchedule.h"

#include <algorithm>

PollSchedule::PollSchedule(std::size_t relays, Clock::duration limit, Clock::duration lostAfter,
                           Clock::time_point start)
    : limit_(limit), lostAfter_(lostAfter), relays_(relays, Relay{start, start, {}}) {}

void PollSchedule::answered(std::size_t relay, Clock::time_point now) {
    relays_[relay] = Relay{now, now, {}};
}

void PollSchedule::unanswered(std::size_t relay, Clock::time_point now) {
    Relay& r = relays_[relay];
    // With a limit of 3 s the waits run 500 ms, 1 s, 2 s, 3 s, 3 s.
    r.wait = std::min<Clock::duration>(r.wait == Clock::duration{} ? Clock::duration(kFirstWait) : 2 * r.wait,
                                       limit_);
    r.next = now + r.wait;
    const Clock::time_point lostAt = r.lastAnswer + lostAfter_;
    // Once that moment has passed, the cap would set a poll time already gone by.
    if (now < lostAt)
        r.next = std::min(r.next, lostAt);
}
