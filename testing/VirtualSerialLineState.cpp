// Reads the line settings with termios2 (any speed); kept apart because its header clashes with <termios.h>.
#include "VirtualSerialLine.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

VirtualSerialLine::LineState VirtualSerialLine::lineState() const {
    struct termios2 tio {};
    LineState state;
    if (::ioctl(holdFd_, TCGETS2, &tio) != 0)
        return state;
    state.baud = tio.c_ospeed;
    state.dataBits = (tio.c_cflag & CSIZE) == CS8 ? 8 : (tio.c_cflag & CSIZE) == CS7 ? 7 : (tio.c_cflag & CSIZE) == CS6 ? 6 : 5;
    state.parity = (tio.c_cflag & PARENB) != 0;
    state.oddParity = (tio.c_cflag & PARODD) != 0;
    state.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    return state;
}
