#pragma once
// The panel's polling thread of a connection: runs the poll cycle of its one relay again and again, each
// after the poll interval, pauses while a journal read-out borrows the link, and waits while the port is
// closed. Every update goes to a view that the GUI thread applies.

#include "live/IPanelView.h"
#include "live/LockedLink.h"
#include "live/PanelLinkState.h"
#include "live/RelayPollCycle.h"

#include <atomic>
#include <condition_variable>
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
    // Makes the thread end after its current request, also while paused, and waits for it.
    void stop();
    // Takes effect with the next cycle (the address) or the next thread (the poll interval).
    void setSettings(const PollSettings& settings);
    // The window's values were reset: see RelayPollCycle::forgetShown. Any thread.
    void forgetShown() { cycle_.forgetShown(); }

private:
    PanelLinkState& state_;
    IPanelView& view_;
    LockedLink link_;
    RelayPollCycle cycle_;
    std::thread thread_;

    std::mutex settingsLock_; // guards settings_
    PollSettings settings_;

    std::mutex wakeLock_; // guards stop_ for the interval sleep
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};

    void run();
    bool ending() const;
    PollSettings settings();
    // Waits while another thread holds the link by the pause protocol; false when told to end instead.
    bool pauseWhileRequested();
    void sleep(std::uint32_t milliseconds);
};
