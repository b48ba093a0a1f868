#pragma once
// The owner of one line to the relays: the link it calls through, the lock held around every call into it,
// and who may use the line: the polling thread, a journal read-out that borrows the line from it (or opens
// the port itself while none runs), a connect. The flags keep their documented names and are changed and
// read only through the verbs below. Flags are single 32-bit atomics.

#include "live/ILinkHandOver.h"
#include "live/IRelayLink.h"
#include "StopSignal.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

class LinkOwner : public ILinkHandOver {
public:
    explicit LinkOwner(IRelayLink& link) : link_(link) {}
    LinkOwner(const LinkOwner&) = delete;
    LinkOwner& operator=(const LinkOwner&) = delete;

    IRelayLink& link() { return link_; }
    // Held around every single call into the link, by every thread (LockedLink).
    std::unique_lock<std::mutex> lockLink() { return std::unique_lock(linkLock); }

    // A journal read-out: begins unless one runs already (false then), and ends.
    bool beginJournal();
    void endJournal() { journalBusy = 0; }
    bool journalRunning() const { return journalBusy != 0; }
    // Borrows the line for a read-out: from a running polling thread by the pause protocol (true, once it has
    // let go), else lends the port to the read-out (false), which opens it itself.
    bool pausePolling() override;
    // Gives the line back: a paused polling thread goes on, and the port may be connected again.
    void resumePolling() override;
    // A read-out has asked for the line and not given it back yet.
    bool pauseRequested() const { return pollPauseRequest != 0; }
    // A read-out has the port to itself, opened by itself.
    bool portLentToReadOut() const { return portLent != 0; }

    // Held by a connect while it opens the port and starts its polling thread, so a read-out never shares
    // the port with it; does not own the lock when a read-out has the port.
    std::unique_lock<std::mutex> claimForConnect();

    // The polling thread's side. Before a new thread starts; when it has started and when it ends.
    void pollerStarting() { pollerStop_.rearm(); }
    void pollerStarted() { pollActive = 1; }
    void pollerEnded();
    // The polling thread runs and owns the line: false while it is paused and once it has ended.
    bool pollerRunning() const { return pollActive != 0; }
    // Told to end, or no longer the owner of the line.
    bool pollerEnding() const { return pollerStop_.stopped() || pollActive == 0; }
    // While a read-out asks for the line: pollActive cleared, `paused` called, then waits until the request is
    // withdrawn (`resumed` called, true) or the poller is told to end (false).
    bool holdWhilePauseRequested(const std::function<void()>& paused, const std::function<void()>& resumed);
    // The poller's interval sleep, ended early by stopPoller().
    void idle(std::chrono::milliseconds time) { pollerStop_.sleepFor(time); }
    // Makes the polling thread end after its current request, also while paused; it resumes no more.
    void stopPoller();

private:
    IRelayLink& link_;
    std::mutex linkLock;
    // Held while a connect opens the port and starts its poller, and while a read-out decides whether it
    // borrows the poller's line or opens the port itself.
    std::mutex handOverLock_;
    // The polling thread's stop; its pause waits for the request's withdrawal here too.
    StopSignal pollerStop_;

    // The polling thread runs and owns the line; cleared while it is paused and when it ends.
    std::atomic<std::int32_t> pollActive{0};
    // A read-out asks the polling thread to pause.
    std::atomic<std::int32_t> pollPauseRequest{0};
    // A journal read-out runs (from the button press to its last question).
    std::atomic<std::int32_t> journalBusy{0};
    // A journal read-out has opened the port itself; connecting waits until it is done.
    std::atomic<std::int32_t> portLent{0};
};
