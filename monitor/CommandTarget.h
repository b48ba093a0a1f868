#pragma once
// What a relay's line thread lends, between two cycles of the relay, to carry out the commands that wait
// for it: its link and what it knows of the relay.

#include "live/LockedLink.h"

#include <cstdint>

struct CommandTarget {
    LockedLink& link;
    std::int32_t firmware; // 0 while unknown
    bool answering;        // it has answered and its link is not declared lost
};
