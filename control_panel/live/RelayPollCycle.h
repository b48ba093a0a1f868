#pragma once
// One poll cycle of one relay: reads its registers (group A every cycle, B every 4th, C every 24th, all in
// the first), decodes them into the relay's reading (the poll record, the state word, the alarm list, the
// marks and scales) and hands the reading out whole. What it remembers between cycles belongs to that relay,
// so one thread may run the cycles of several relays on one line, one after the other.

#include "live/AlarmTracker.h"
#include "live/LockedLink.h"
#include "live/RelayReading.h"
#include "live/RelayState.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class RelayPollCycle {
public:
    // Asked before every request: true ends the cycle there.
    using Ending = std::function<bool()>;

    // Both must outlive the cycle; the state is written from the thread that runs it.
    RelayPollCycle(LockedLink& link, RelayState& relay, Ending ending);

    // Whether a cycle whose first request goes unanswered ends there (off: the cycle goes on with its next
    // request, as the panel's does). A silent relay then costs its line one request's attempts a cycle.
    void setSilenceEndsCycle(bool on) { silenceEndsCycle_ = on; }

    // One cycle at `address`, after the requests that wait. linkOk follows every request; the reading is
    // published into the relay's state and returned when the cycle was not ended early (else null).
    RelayReadingPtr run(std::uint32_t address);

    // Asked from any thread, carried out on the cycle's own thread by carryOutRequests() (and at the start of
    // the next run): a new epoch of the reading, in which nothing is polled yet, the alarm list is empty and
    // alarmMask cleared. The lost-link report does the same and then lists the lost link alone with the
    // alarm lamp on, its values lost until the relay answers. So the cycle alone writes the relay's reading,
    // its alarm list and alarmMask.
    void requestReset() { raise(Request::Reset); }
    void requestLostLinkReport() { raise(Request::LostLink); }
    // The reading of the request carried out, published; null when none waited.
    RelayReadingPtr carryOutRequests();
    // The reading as it is, with the line lent to a journal read-out (true) or given back; published.
    RelayReadingPtr paused(bool on);

private:
    LockedLink& link_;
    RelayState& relay_;
    Ending ending_;
    AlarmTracker alarms_;

    // The strongest request that waits: a lost-link report includes a reset.
    enum Request : int { None, Reset, LostLink };
    std::atomic<int> request_{None};

    // The relay's reading as this cycle builds it; the values stay from cycle to cycle (a failed request
    // leaves them), what the relay holds now is in `delivered`.
    RelayReading reading_;
    std::uint32_t address_ = 1;
    int cyclesToGroupB_ = 0;
    int cyclesToGroupC_ = 0;
    bool lastAnswered_ = false;
    bool lastUnanswered_ = false; // the last request got no reply at all
    bool silenceEndsCycle_ = false;

    void raise(Request request);
    void startEpoch(RelayReading::Link link);
    RelayReadingPtr publish();
    bool groupDue(int& cyclesToGroup, int period);
    void readAfterFirstRequest();

    // One request of the cycle; false when it failed (linkOk follows either way).
    bool readBlock(std::uint32_t reg, std::int32_t count, std::span<std::int32_t> values);
    std::optional<std::int32_t> readOne(std::uint32_t reg, bool tellsLink);
    bool counted(const LockedLink::Result& result, std::chrono::steady_clock::time_point start, bool tellsLink);

    void readMeasurements(std::uint32_t reg, int firstElement, std::initializer_list<std::uint32_t> skipped = {});
    void readPower();
    void readTemperaturesAndHeating();
    void readStateAndAlarms();
    void readRatedCurrents();
    void readLineVoltageThresholds();
    void readAutoRecloseDelay();
    void deliver(int element, std::int32_t value);
};
