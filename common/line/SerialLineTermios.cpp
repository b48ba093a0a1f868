// The line setup lives apart from the rest of SerialLine: it uses the kernel's termios2 interface
// (any speed, 14400 bit/s included), whose header cannot be mixed with <termios.h>.
#include "SerialLine.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

std::uint32_t SerialLine::controlFlags(const LineSettings& settings) {
    std::uint32_t flags = CS8 | CLOCAL | CREAD;
    if (settings.parity != LineSettings::Parity::None)
        flags |= PARENB;
    if (settings.parity == LineSettings::Parity::Odd)
        flags |= PARODD;
    if (settings.stopBits >= 2)
        flags |= CSTOPB;
    return flags;
}

int SerialLine::configure(const LineSettings& settings) {
    struct termios2 tio {};
    if (::ioctl(fd_, TCGETS2, &tio) != 0)
        return errno;

    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= controlFlags(settings) | BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = settings.baud;
    tio.c_ospeed = settings.baud;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;

    if (::ioctl(fd_, TCSETS2, &tio) != 0)
        return errno;
    settings_ = settings;
    return 0;
}
