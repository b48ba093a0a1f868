#pragma once
// When each relay of a line is polled next. A relay that answers is polled every round. One whose cycle
// goes unanswered waits before its next poll, twice as long after every further unanswered cycle, from
// kFirstWait up to the line's limit; while its link is not yet declared lost the wait never passes the
// moment that is due, so the lost-link rule keeps its time. An answer brings it back to every round.

#include <chrono>
#include <cstddef>
#include <vector>

class PollSchedule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kFirstWait{500};

    // `lostAfter`: how long without an answer a relay's link is declared lost; `start`: the relays count as
    // answered then.
    PollSchedule(std::size_t relays, Clock::duration limit, Clock::duration lostAfter,
                 Clock::time_point start);

    bool due(std::size_t relay, Clock::time_point now) const { return now >= relays_[relay].next; }
    // After the relay's cycle, at `now`.
    void answered(std::size_t relay, Clock::time_point now);
    void unanswered(std::size_t relay, Clock::time_point now);
    // What the relay waits after its last cycle; zero while it answers.
    Clock::duration wait(std::size_t relay) const { return relays_[relay].wait; }

private:
    struct Relay {
        Clock::time_point lastAnswer;
        Clock::time_point next;
        Clock::duration wait{};
    };

    Clock::duration limit_;
    Clock::duration lostAfter_;
    std::vector<Relay> relays_;
};
