#pragma once
// The panel's polling thread of a connection: runs the poll cycle of its one relay again and again, each
// after the poll interval, pauses while a journal read-out borrows the link, and waits while the port is
// closed. Each reading it makes goes to its sink, which hands it to the GUI thread; while the thread lives it
// alone writes the relay's reading, the alarm list and alarmMask (the GUI thread asks it for resets).

#include "live/LockedLink.h"
#include "live/PanelLinkState.h"
#include "live/RelayPollCycle.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// What the poller reads of the settings: a copy, never the record the settings window edits.
struct PollSettings {
    std::int32_t address = 1;
    std::uint32_t pollInterval = 1;
};

class PollingThread {
public:
    // Called on the polling thread with every reading: each cycle's, a reset's, a pause's and its end's.
    using ReadingSink = std::function<void(RelayReadingPtr)>;

    // The state must outlive the thread.
    PollingThread(PanelLinkState& state, ReadingSink sink, const PollSettings& settings);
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
    // Carried out by the thread before its next cycle (RelayPollCycle); a new thread starts with a reset of
    // the reading. Any thread.
    void reportLostLink() { cycle_.requestLostLinkReport(); }

private:
    PanelLinkState& state_;
    ReadingSink sink_;
    LockedLink link_;
    RelayPollCycle cycle_;
    std::thread thread_;

    std::mutex settingsLock_; // guards settings_
    PollSettings settings_;

    void run();
    void handOver(RelayReadingPtr reading);
    PollSettings settings();
    // Waits while a read-out holds the link by the pause protocol; false when told to end instead.
    bool pauseWhileRequested();
};
