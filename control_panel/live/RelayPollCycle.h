#pragma once
// One poll cycle of one relay: reads its registers (group A every cycle, B every 4th, C every 24th, all in
// the first), decodes them into the poll record, the lamps, the bars' scales and the alarm list, and hands
// every update to the relay's view. What it remembers between cycles belongs to that relay, so one thread
// may run the cycles of several relays on one line, one after the other.

#include "live/AlarmTracker.h"
#include "live/IPanelView.h"
#include "live/LockedLink.h"
#include "live/RelayState.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

class RelayPollCycle {
public:
    // Asked before every request: true ends the cycle there.
    using Ending = std::function<bool()>;

    // All must outlive the cycle; the view and the state are written from the thread that runs it.
    RelayPollCycle(LockedLink& link, RelayState& relay, IPanelView& view, Ending ending);

    // One cycle at `address`, after the requests that wait. linkOk follows every request; the poll record is
    // published when the cycle was not ended early.
    void run(std::uint32_t address);

    // Asked from any thread, carried out on the cycle's own thread by carryOutRequests() (and at the start of
    // the next run): every shown value back to its reset state, the alarm list emptied and alarmMask cleared,
    // then, from the next cycle on, every lamp, radio, mark and scale shown again as the relay holds it,
    // changed or not. The lost-link report does the same and then lists the lost link alone with the alarm
    // lamp on. So the cycle alone writes the relay's view, its alarm list and alarmMask.
    void requestReset() { raise(Request::Reset); }
    void requestLostLinkReport() { raise(Request::LostLink); }
    void carryOutRequests();

private:
    LockedLink& link_;
    RelayState& relay_;
    IPanelView& view_;
    Ending ending_;
    AlarmTracker alarms_;

    // The strongest request that waits: a lost-link report includes a reset.
    enum Request : int { None, Reset, LostLink };
    std::atomic<int> request_{None};

    // The relay's state from the first cycle. The last shown state word, marks and scale only save redraws
    // of what is already on screen.
    RelayState::Measure measure_{};
    std::uint32_t address_ = 1;
    int cyclesToGroupB_ = 0;
    int cyclesToGroupC_ = 0;
    bool highSpeed_ = false;
    bool noStart_ = false;
    std::optional<std::uint32_t> stateWord_;
    std::optional<std::pair<int, int>> lineVoltageMarks_;
    std::optional<int> autoRecloseScale_;

    void raise(Request request);
    void reset();
    bool groupDue(int& cyclesToGroup, int period);

    // One request of the cycle; false when it failed (linkOk follows either way).
    bool readBlock(std::uint32_t reg, std::int32_t count, std::span<std::int32_t> values);
    std::optional<std::int32_t> readOne(std::uint32_t reg, bool tellsLink);

    void readMeasurements(std::uint32_t reg, int firstElement, std::initializer_list<std::uint32_t> skipped = {});
    void readPower();
    void readTemperaturesAndHeating();
    void readStateAndAlarms();
    void readRatedCurrents();
    void readLineVoltageThresholds();
    void readAutoRecloseDelay();
    void showStateWord(std::uint32_t word);
};
