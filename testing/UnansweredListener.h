#pragma once

#include <cstdint>

// A loopback port whose connections are never completed: it listens with no room for waiting connections
// and fills that room with one of its own, so the kernel drops every further connection request and a
// client's connect() waits for its own time-out.
class UnansweredListener {
public:
    UnansweredListener();
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;

    std::uint16_t port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    std::uint16_t port_ = 0;
};
