/*
 * Checks how a device number, split into major and minor, is sorted into serial line,
 * pseudo-terminal or other by a table of terminal drivers. The first test passes a fixed table, so
 * its result does not depend on the machine. The second takes the numbers of real device nodes and
 * uses the overload that is given no table.
 */
#include "TtyDriverTable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Kind = TtyDriverTable::Kind;

// As a PC with an on-board UART and a USB adapter lists its terminal drivers.
constexpr std::string_view kTable = "/dev/tty             /dev/tty        5       0 system:/dev/tty\n"
                                    "/dev/console         /dev/console    5       1 system:console\n"
                                    "/dev/ptmx            /dev/ptmx       5       2 system\n"
                                    "/dev/vc/0            /dev/vc/0       4       0 system:vtmaster\n"
                                    "usbserial            /dev/ttyUSB   188 0-511 serial\n"
                                    "serial               /dev/ttyS       4 64-111 serial\n"
                                    "pty_slave            /dev/pts      136 0-1048575 pty:slave\n"
                                    "pty_master           /dev/ptm      128 0-1048575 pty:master\n"
                                    "unknown              /dev/tty        4 1-63 console\n";

// The major alone does not decide: major 4 has three rows. Minor 64 falls in 64-111 and is serial,
// 12 falls in 1-63 and is a console, and 112 falls in no row.
TEST(TtyDriverTable, OnlySerialLinesAndPseudoTerminalDeviceSidesCount) {
    struct Case {
        const char* what;
        unsigned major, minor;
        Kind kind;
    };
    const Case cases[] = {
        {"ttyS0", 4, 64, Kind::SerialLine},
        {"ttyS47", 4, 111, Kind::SerialLine},
        {"ttyUSB0", 188, 0, Kind::SerialLine},
        {"pts/3", 136, 3, Kind::PseudoTerminal},
        {"the caller's own terminal", 5, 0, Kind::Other},
        {"console", 5, 1, Kind::Other},
        {"ptmx", 5, 2, Kind::Other},
        {"tty0", 4, 0, Kind::Other},
        {"tty12", 4, 12, Kind::Other},
        {"a pseudo-terminal master", 128, 0, Kind::Other},
        {"past the serial driver's minors", 4, 112, Kind::Other},
        {"/dev/full", 1, 7, Kind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TtyDriverTable::kindOf(kTable, c.major, c.minor), c.kind);
    }
    EXPECT_EQ(TtyDriverTable::kindOf("", 4, 64), Kind::Other);
    // The numbers match 4:64, but with four columns instead of five there is no type to judge by.
    EXPECT_EQ(TtyDriverTable::kindOf("serial /dev/ttyS 4 64\n", 4, 64), Kind::Other) << "a line without its type";
}

TEST(TtyDriverTable, RunningKernelKnowsItsOwnDevices) {
    struct stat status {};
    // Asserted, because after a failed stat the status holds no device number to look up.
    ASSERT_EQ(::stat("/dev/ptmx", &status), 0);
    EXPECT_EQ(TtyDriverTable::kindOf(status.st_rdev), Kind::Other);
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_EQ(TtyDriverTable::kindOf(status.st_rdev), Kind::Other);
}

} // namespace
