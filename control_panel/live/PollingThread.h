#pragma once
// The panel's polling thread of a connection: runs the poll cycle of its one relay again and again, each
// after the poll interval, pauses while a journal read-out borrows the link, and waits while the port is
// closed. Every update goes to a view that the GUI thread applies; while the thread lives it alone writes
// the shown values, the alarm list and alarmMask (the GUI thread asks it for resets).

#include "live/IPanelView.h"
#include "live/LockedLink.h"
#include "live/PanelLinkState.h"
#include "live/RelayPollCycle.h"

#include <cstdint>
#include <mutex>
#include <thread>

// What the poller reads of the settings: a copy, never the record the settings window edits.
struct PollSettings {
    std::int32_t address = 1;
    std::uint32_t pollInterval = 1;
};

class PollingThread {
public:
    // `view` is used from the polling thread only (a QueuedPanelView); both must outlive the thread.
    PollingThread(PanelLinkState& state, IPanelView& view, const PollSettings& settings);
    ~PollingThread();
    PollingThread(const PollingThread&) = delete;
    PollingThread& operator=(const PollingThread&) = delete;

    // Starts the thread; false when the system refused one.
    bool start();
    // Makes the thread end after its current request, also while paused (LinkOwner::stopPoller), and waits
    // for it.
    void stop();
    // Takes effect with the next cycle (the address) or the next thread (the poll interval).
    void setSettings(const PollSettings& settings);
    // Carried out by the thread before its next cycle (RelayPollCycle); a new thread starts with a reset.
    // Any thread.
    void resetShown() { cycle_.requestReset(); }
    void reportLostLink() { cycle_.requestLostLinkReport(); }

private:
    PanelLinkState& state_;
    IPanelView& view_;
    LockedLink link_;
    RelayPollCycle cycle_;
    std::thread thread_;

    std::mutex settingsLock_; // guards settings_
    PollSettings settings_;

    void run();
    PollSettings settings();
    // Waits while a read-out holds the link by the pause protocol; false when told to end instead.
    bool pauseWhileRequested();
};
