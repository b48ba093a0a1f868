#pragma once
// One relay of a line: the panel's poll cycle for it, the lost-link rule (no answer for 10 s: the values are
// reset and the lost-link alarm, row 14, is listed alone), and what it hands to the sink after each cycle:
// the reading and the alarms that changed since the reading handed before. Runs on its line's thread only.

#include "IRelaySink.h"
#include "JournalWatch.h"
#include "live/LockedLink.h"
#include "live/RelayPollCycle.h"
#include "live/RelayState.h"
#include "RelayCatalog.h"

#include <chrono>
#include <functional>

class RelayWatch {
public:
    static constexpr std::chrono::seconds kLostAfter{10};

    // `ending` is asked before every request: true ends the cycle there. The catalog names the relay's model
    // once its firmware is known.
    RelayWatch(const RelayConfig& config, LockedLink& link, IRelaySink& sink, const RelayCatalog& catalog,
               RelayPollCycle::Ending ending);

    const RelayConfig& config() const { return config_; }
    // The archive reads the relay's last reading from here.
    const RelayState& state() const { return state_; }
    // One cycle (the firmware version read first while it is unknown), the lost-link rule, then the sink, then
    // the relay's journal when it is due.
    // `mayReadJournal`: false when another relay of the line read its journal in this round. True when this
    // cycle read the journal.
    bool poll(bool mayReadJournal = true);

private:
    const RelayConfig& config_;
    LockedLink& link_;
    IRelaySink& sink_;
    const RelayCatalog& catalog_;
    RelayState state_;
    RelayPollCycle cycle_;
    JournalWatch journal_; // read after the cycle when due
    RelayReadingPtr handed_; // to the sink last
    std::chrono::steady_clock::time_point lastAnswer_;
    bool online_ = false;
    bool lost_ = false;

    void identify();
    QString model(std::int32_t firmware);
    void answered();
    RelayReadingPtr declareLost();
};
