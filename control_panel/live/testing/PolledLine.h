#pragma once
// One relay of the simulator on a line of its own, polled by one cycle of the live link.

#include "live/LineLink.h"
#include "live/LinkOwner.h"
#include "live/LockedLink.h"
#include "live/RelayPollCycle.h"
#include "live/RelayState.h"

#include "SimulatorProcess.h"

#include <string>

struct PolledLine {
    SimulatorProcess relay;
    LineLink line;
    LinkOwner owner{line};
    LockedLink link{owner};
    RelayState state;
    RelayPollCycle cycle{link, state, [] { return false; }};

    // Opens the line as the panel's stored settings do by default: 9600 baud, 8 data bits, no parity, two
    // stop bits.
    bool open() {
        constexpr std::int32_t kSpeed = 0, kDataBits = 0, kParity = 2, kStopBits = 1;
        const std::u16string port = relay.link().toStdU16String();
        return link.open(port.c_str(), kSpeed, kDataBits, kParity, kStopBits);
    }
};
