#pragma once
// The polling thread of a connection: reads the relay's registers in a fixed cycle (group A every cycle,
// B every 4th, C every 24th, all in the first), decodes them into the poll record, the lamps, the bars'
// scales and the alarm list, and hands every update to a view that the GUI thread applies.

#include "AlarmTracker.h"
#include "IPanelView.h"
#include "LockedLink.h"
#include "PanelLinkState.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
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
    // The window's values were reset: from the next cycle on, every lamp, radio, mark and scale is shown
    // again as the relay holds it, changed or not. Any thread.
    void forgetShown() { forgetShown_ = true; }

private:
    PanelLinkState& state_;
    IPanelView& view_;
    LockedLink link_;
    AlarmTracker alarms_;
    std::thread thread_;

    std::mutex settingsLock_; // guards settings_
    PollSettings settings_;

    std::mutex wakeLock_; // guards stop_ for the interval sleep
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> forgetShown_{false};

    // State of the thread itself, from its start. The last shown state word, marks and scale only save
    // redraws of what is already on screen.
    PanelLinkState::Measure measure_{};
    std::uint32_t address_ = 1;
    int groupBCountDown_ = 0;
    int groupCCountDown_ = 0;
    bool highSpeed_ = false;
    bool noStart_ = false;
    std::optional<std::uint32_t> stateWord_;
    std::optional<std::pair<int, int>> lineVoltageMarks_;
    std::optional<int> autoRecloseScale_;

    void run();
    bool ending() const;
    PollSettings settings();
    // Waits while another thread holds the link by the pause protocol; false when told to end instead.
    bool pauseWhileRequested();
    void sleep(std::uint32_t milliseconds);
    void cycle();
    void forgetShownIfAsked();

    // One request of the cycle; false when it failed (linkOk follows either way).
    bool readBlock(std::uint32_t reg, std::int32_t count, std::span<std::int32_t> values);
    std::optional<std::int32_t> readOne(std::uint32_t reg, bool tellsLink);

    void readMeasurements(std::uint32_t reg, int firstElement, std::initializer_list<int> skipped = {});
    void readPower();
    void readTemperaturesAndHeating();
    void readStateAndAlarms();
    void readRatedCurrents();
    void readLineVoltageThresholds();
    void readAutoRecloseDelay();
    void showStateWord(std::uint32_t word);
};
