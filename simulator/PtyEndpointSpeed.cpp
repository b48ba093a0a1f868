// Reads the client's line speed with termios2; kept apart because its header clashes with <termios.h>.
#include "PtyEndpoint.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

std::uint32_t PtyEndpoint::lineSpeed() const {
    struct termios2 tio {};
    if (::ioctl(device_, TCGETS2, &tio) != 0)
        return 0;
    return tio.c_ospeed;
}
