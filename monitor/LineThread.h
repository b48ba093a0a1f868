#pragma once
// One line of relays and the thread that polls them: the line's own port (one per line, so lines do not
// wait on each other), each due relay's cycle in turn, then the line's poll interval. A relay that does not
// answer costs the line its first request's attempts a cycle and waits longer and longer rounds out
// (PollSchedule) until it answers; each relay's round trips and the line's last round go to the sink before
// each of the relay's cycles (LineHealth). A port that cannot be opened is tried again every few seconds; its
// relays meanwhile fail their requests and go lost as any silent relay does. stopPolling() ends the request in
// progress at its next wait step, closes the port and tells the sink that every relay of the line is offline;
// the archives are finished after that (stop() does both).

#include "IRelaySink.h"
#include "LineHealth.h"
#include "PollSchedule.h"
#include "RelayArchive.h"
#include "RelayWatch.h"
#include "RoundTripStats.h"
#include "StopSignal.h"
#include "TimedLink.h"
#include "live/LinkOwner.h"
#include "live/LockedLink.h"

#include <memory>
#include <thread>
#include <vector>

class LineThread {
public:
    static constexpr std::chrono::seconds kReopenPause{5};

    // The config, the sink and the catalog must outlive the thread. With an archive folder, each relay
    // records into ARCHIVE/RELAY-ID from start to stop.
    LineThread(const LineConfig& config, IRelaySink& sink, const RelayCatalog& catalog,
               const QString& archiveFolder);
    ~LineThread();
    LineThread(const LineThread&) = delete;
    LineThread& operator=(const LineThread&) = delete;

    void start();
    void stopPolling();
    void stop();
    // Each finishes its temporary file when stopped; a writer may take up to a second for it.
    const std::vector<std::unique_ptr<RelayArchive>>& archives() const { return archives_; }

private:
    const LineConfig& config_;
    IRelaySink& sink_;
    TimedLink link_;
    LinkOwner owner_{link_};
    LockedLink locked_{owner_};
    std::vector<std::unique_ptr<RelayWatch>> relays_;
    std::vector<std::unique_ptr<RelayArchive>> archives_;
    std::vector<RoundTripStats> roundTrips_; // by relay
    PollSchedule schedule_;
    LineHealth lastRound_; // the line's figures of its last whole round
    std::size_t journalTurn_ = 0; // the first relay that may read its journal in the next round
    std::thread thread_;
    std::chrono::steady_clock::time_point nextOpen_{};

    StopSignal stop_; // ends the line's pause and the relays' requests

    void run();
    void openWhenDue();
    // False when a stop ended it.
    bool pollRound();
    // True when the relay read its journal.
    bool pollRelay(std::size_t relay, bool mayReadJournal);
};
