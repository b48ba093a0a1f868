#pragma once
// Shows a relay's readings in the main window, on the GUI thread: compares the reading shown last with the
// new one and drives the view with what changed; a reading of another epoch (a connect, a reset, the
// lost-link report) resets the window and is shown whole. Values the reading does not have keep their reset
// texts.

#include "live/RelayReading.h"
#include "session/IPanelView.h"

class ReadingPresenter {
public:
    explicit ReadingPresenter(IPanelView& view) : view_(view) {}

    void present(const RelayReadingPtr& reading);
    // The next reading is shown whole (the window was reset without one).
    void forget() { last_.reset(); }

    // The row of the alarm list for an alarm that became active.
    static AlarmRow row(const RelayReading::AlarmChange& raised);

private:
    IPanelView& view_;
    RelayReadingPtr last_;

    // `before` is null when everything is shown anew.
    void showValues(const RelayReading& now, const RelayReading* before);
    void showTemperaturesAndHeating(const RelayReading& now, const RelayReading* before);
    void showPower(const RelayReading& now, const RelayReading* before);
    void showStateWord(const RelayReading& now, const RelayReading* before);
    void showAlarms(const RelayReading& now, const RelayReading* before);
    void showScales(const RelayReading& now, const RelayReading* before);
    void showPause(const RelayReading& now);
};
