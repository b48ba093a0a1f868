#pragma once

// The hand-over of the panel link between the polling thread and a journal read-out.
class ILinkHandOver {
public:
    virtual ~ILinkHandOver() = default;

    // When a polling thread runs: asks it to pause, waits until it has let go of the link and returns true.
    // Otherwise returns false at once: the read-out then opens the port itself and closes it again, and
    // until resumePolling() the panel must not open the port for a connection of its own.
    virtual bool pausePolling() = 0;

    // Ends the pause (a paused polling thread goes on) and frees the port for connecting. Called once
    // after every pausePolling(), when the read-out has finished with the link.
    virtual void resumePolling() = 0;
};
