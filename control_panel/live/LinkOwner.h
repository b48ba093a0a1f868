#pragma once
// The owner of one line to the relays: the link it calls through, the lock held around every call into it,
// and the flags by which the threads of a program hand the line over. Flags are single 32-bit atomics.

#include "live/IRelayLink.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class LinkOwner {
public:
    explicit LinkOwner(IRelayLink& link) : link_(link) {}
    LinkOwner(const LinkOwner&) = delete;
    LinkOwner& operator=(const LinkOwner&) = delete;

    IRelayLink& link() { return link_; }

    // Held around every single call into the link, by every thread.
    std::mutex linkLock;

    std::atomic<std::int32_t> pollActive{0};
    std::atomic<std::int32_t> pollPauseRequest{0};
    // A journal read-out runs (from the button press to its last question).
    std::atomic<std::int32_t> journalBusy{0};

    // Held while a connect opens the port and starts its poller, and while a journal read-out decides
    // whether it borrows the poller's link or opens the port itself: the two never share the port.
    std::mutex handOverLock;
    // A journal read-out has opened the port itself; connecting waits until it is done.
    std::atomic<std::int32_t> portLent{0};

private:
    IRelayLink& link_;
};
