#pragma once

#include <cstdint>

// A TCP socket listening on 127.0.0.1: the simulator's gateways and the tests' own.
class LoopbackListener {
public:
    // Listens at `port` (0: a free port the system picks); `socketFlags` are added to the socket's type
    // (SOCK_NONBLOCK, SOCK_CLOEXEC). The descriptor, or -1 with errno set; `port` becomes the port listened at.
    static int open(std::uint16_t& port, int backlog, int socketFlags);
};
