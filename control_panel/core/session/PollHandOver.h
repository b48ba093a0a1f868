#pragma once
// The link's hand-over from the polling thread to a journal read-out, by the pause protocol: the read-out
// sets pollPauseRequest and waits in 1 ms steps until the poller has cleared pollActive ("Ожидание" is
// shown meanwhile). Without a running poller the read-out opens the port itself, and connecting is refused
// until it has handed the port back.

#include "ILinkHandOver.h"
#include "live/PanelLinkState.h"

class PollHandOver : public ILinkHandOver {
public:
    explicit PollHandOver(PanelLinkState& state) : state_(state) {}

    bool pausePolling() override;
    void resumePolling() override;

private:
    PanelLinkState& state_;
};
