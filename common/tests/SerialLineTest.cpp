/*
 * Runs SerialLine against pseudo-terminals from VirtualSerialLine, so that almost all tests need
 * no hardware. They cover the way from a port name to a device path, which paths may be opened,
 * the line settings and character timing, and the transfer of bytes. A port is opened first and
 * configured next, and only then carries data; the tests read the settings and bytes back from the
 * line's other end.
 */
#include "SerialLine.h"
#include "VirtualSerialLine.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

TEST(SerialLine, DevicePathFromPortName) {
    EXPECT_EQ(SerialLine::devicePath(u"ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialLine::devicePath(u"/run/user/1000/vkp417/sim1"), "/run/user/1000/vkp417/sim1");
    EXPECT_EQ(SerialLine::toUtf8(u"порт"), "порт");
    // The prefix is what devicePath puts before the name, counted in UTF-16 units: 5 for "/dev/"
    // and 0 for a full path. An empty name counts as a short one.
    EXPECT_EQ(SerialLine::devicePathPrefixUnits(u"ttyUSB0"), 5u);
    EXPECT_EQ(SerialLine::devicePathPrefixUnits(u"/tmp/sim"), 0u);
    EXPECT_EQ(SerialLine::devicePathPrefixUnits(u""), 5u);
}

TEST(SerialLine, NamesNoSerialPortCanHaveGiveNoPath) {
    const std::u16string unpairedHigh = u"ttyUSB" + std::u16string(1, char16_t(0xD800));
    const std::u16string unpairedLow = std::u16string(1, char16_t(0xDC00)) + u"ttyS0";
    // A short name must stay directly in /dev, so a slash or ".." anywhere refuses it, even in
    // "tty..S0". An unpaired surrogate has no valid UTF-8 form and is refused in a full path too.
    const std::u16string names[] = {u"../etc/passwd", u"..", u"pts/0", u"ttyS0/..", u"tty..S0", unpairedHigh,
                                    unpairedLow, u"/dev/" + unpairedHigh};
    for (const std::u16string& name : names) {
        SCOPED_TRACE(SerialLine::toUtf8(name));
        EXPECT_EQ(SerialLine::devicePath(name), std::nullopt);
    }
    // A full path is taken as it is; what it names is checked when it is opened.
    EXPECT_EQ(SerialLine::devicePath(u"/dev/../etc/passwd"), "/dev/../etc/passwd");
    EXPECT_EQ(SerialLine::devicePath(u"tty\xD83D\xDE00"), "/dev/tty\xF0\x9F\x98\x80")
        << "a surrogate pair is one character";
    // toUtf8 still gives a text for a name that devicePath refuses, so that it can be shown in a
    // message.
    EXPECT_EQ(SerialLine::toUtf8(unpairedHigh), "ttyUSB\xEF\xBF\xBD") << "shown as the replacement character";
}

// Every path that names no serial line fails with ENOTTY before it is opened, so opening has no side effects.
TEST(SerialLine, OnlySerialLinesAndPseudoTerminalsAreOpened) {
    VirtualSerialLine line;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string dir = folder.path().toStdString();
    const std::string fifo = dir + "/fifo", plain = dir + "/plain", toTty = dir + "/tty", toPty = dir + "/pty";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::close(::open(plain.c_str(), O_CREAT | O_WRONLY, 0600));
    ASSERT_EQ(::symlink("/dev/tty", toTty.c_str()), 0);
    ASSERT_EQ(::symlink(line.devicePath().c_str(), toPty.c_str()), 0);
    // Non-blocking, so that the read at the end returns at once when no event was recorded.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Added after the plain file was created, so that the setup's own open is not counted. The
    // case "toPty" opens its target outside this folder and leaves no event here either.
    ASSERT_GE(::inotify_add_watch(watch, dir.c_str(), IN_OPEN), 0);

    const std::pair<std::string, int> cases[] = {
        {"/dev/tty", ENOTTY},      {"/dev/ptmx", ENOTTY},      {"/dev/console", ENOTTY},
        {"/dev/tty0", ENOTTY},     {"/dev/full", ENOTTY},      {"/dev/null", ENOTTY},
        {"/proc/self/mem", ENOTTY}, {"/dev/../etc/passwd", ENOTTY}, {fifo, ENOTTY},
        {plain, ENOTTY},           {dir, ENOTTY},              {toTty, ENOTTY},
        {toPty, 0},                {dir + "/missing", ENOENT},
    };
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        // The "missing" case expects ENOENT and has to run although its path does not exist.
        if (error != ENOENT && ::access(path.c_str(), F_OK) != 0)
            continue; // a machine without this device
        SerialLine port;
        EXPECT_EQ(port.open(path), error);
        EXPECT_EQ(port.isOpen(), error == 0);
    }
    inotify_event event{};
    // A negative result is the good one: the queue is empty, so the refused fifo, file and folder
    // were never opened.
    EXPECT_LT(::read(watch, &event, sizeof event), 0) << "something in the folder was opened";
    ::close(watch);
}

TEST(SerialLine, WireTimeFollowsSpeedParityAndStopBits) {
    using P = LineSettings::Parity;
    struct Case {
        LineSettings settings;
        int bits;
        long requestMicroseconds; // 8 characters
    };
    // A character is one start bit, 8 data bits, a parity bit if there is one, and the stop bits:
    // 1+8+0+2 = 11 for the first case. Eight characters are 88 bits, which at 9600 baud take
    // 9166.67 microseconds, cut to 9166.
    const Case cases[] = {{{9600, P::None, 2}, 11, 9166},
                          {{9600, P::None, 1}, 10, 8333},
                          {{19200, P::Even, 1}, 11, 4583},
                          {{1200, P::Odd, 2}, 12, 80000}};
    VirtualSerialLine line;
    SerialLine port;
    ASSERT_EQ(port.open(line.devicePath()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.baud);
        EXPECT_EQ(c.settings.bitsPerCharacter(), c.bits);
        ASSERT_EQ(port.configure(c.settings), 0);
        EXPECT_EQ(port.wireTime(8).count(), c.requestMicroseconds);
    }
}

// Pseudo-terminals have no modem lines, so this needs a real port, named by VKP_TEST_SERIAL_PORT (the
// test clears DTR and RTS on it, as the link libraries do).
TEST(SerialLine, OpeningHoldsDtrAndRtsOff) {
    const char* port = std::getenv("VKP_TEST_SERIAL_PORT");
    if (!port)
        GTEST_SKIP() << "no real serial port named in VKP_TEST_SERIAL_PORT";
    SerialLine line;
    ASSERT_EQ(line.open(port), 0);
    int lines = 0;
    // Reads the modem lines as a bit mask; both bits must be clear after open alone, before any
    // configure.
    ASSERT_EQ(::ioctl(line.fd(), TIOCMGET, &lines), 0);
    EXPECT_EQ(lines & (TIOCM_DTR | TIOCM_RTS), 0);
}

TEST(SerialLine, ConfiguresEveryLineSetting) {
    struct Case {
        LineSettings settings;
        bool odd;
        int stopBits;
    };
    // Even parity and no parity look the same from the other end of a pseudo-terminal, as both
    // leave the odd bit clear. The test of controlFlags tells them apart.
    const Case cases[] = {
        {{9600, LineSettings::Parity::Even, 1}, false, 1},
        {{19200, LineSettings::Parity::None, 2}, false, 2},
        {{14400, LineSettings::Parity::Odd, 1}, true, 1},
        {{115200, LineSettings::Parity::None, 1}, false, 1},
    };
    VirtualSerialLine line;
    SerialLine port;
    ASSERT_EQ(port.open(line.devicePath()), 0);
    for (const Case& c : cases) {
        ASSERT_EQ(port.configure(c.settings), 0);
        // Read again for each case, because every configure replaces the settings of the same open
        // port.
        auto state = line.lineState();
        EXPECT_EQ(state.baud, c.settings.baud);
        EXPECT_EQ(state.dataBits, 8);
        // A pseudo-terminal always clears the parity-enable bit; the odd-parity bit survives.
        EXPECT_EQ(state.oddParity, c.odd);
        EXPECT_EQ(state.stopBits, c.stopBits);
    }
}

TEST(SerialLine, ControlFlagsCarryParityAndStopBits) {
    using P = LineSettings::Parity;
    // CS8 sets 8 data bits, CLOCAL ignores the modem control lines and CREAD turns the receiver
    // on; these stay set whatever the parity and stop bits.
    const std::uint32_t base = CS8 | CLOCAL | CREAD;
    EXPECT_EQ(SerialLine::controlFlags({9600, P::None, 1}), base);
    EXPECT_EQ(SerialLine::controlFlags({9600, P::Even, 1}), base | PARENB);
    // Odd parity needs both bits: PARENB turns parity on and PARODD selects odd. CSTOPB means two
    // stop bits.
    EXPECT_EQ(SerialLine::controlFlags({9600, P::Odd, 2}), base | PARENB | PARODD | CSTOPB);
}

TEST(SerialLine, SecondOpenOfAHeldPortIsRefused) {
    VirtualSerialLine line;
    SerialLine first, second;
    ASSERT_EQ(first.open(line.devicePath()), 0);
    // Only a failure is required, not a particular code. After the first holder closes, the same
    // object can open the port.
    EXPECT_NE(second.open(line.devicePath()), 0);
    EXPECT_FALSE(second.isOpen());
    first.close();
    EXPECT_EQ(second.open(line.devicePath()), 0);
}

TEST(SerialLine, MissingDeviceGivesErrno) {
    SerialLine port;
    EXPECT_EQ(port.open("/dev/ttyNoSuchPort99"), ENOENT);
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialLine, BytesTravelBothWays) {
    VirtualSerialLine line;
    SerialLine port;
    ASSERT_EQ(port.open(line.devicePath()), 0);
    ASSERT_EQ(port.configure({9600, LineSettings::Parity::None, 1}), 0);
    const std::uint8_t out[] = {0x01, 0x03, 0x00, 0xCB};
    EXPECT_EQ(port.write(out, sizeof out), sizeof out);
    EXPECT_EQ(line.receive(4), Bytes(out, out + 4));

    // The zero byte must arrive as data, and the bytes must arrive without a line end, which a
    // terminal in its usual line mode would wait for.
    line.send({0xAA, 0x55, 0x00});
    for (int step = 0; step < 1000 && port.bytesWaiting() < 3; ++step)
        port.waitStep();
    EXPECT_EQ(port.bytesWaiting(), 3);
    std::uint8_t in[8] = {};
    // Reads take at most the size given and leave the rest: 2 of the 3 bytes, then the last one,
    // then 0 without blocking.
    EXPECT_EQ(port.readAvailable(in, 2), 2);
    EXPECT_EQ(in[0], 0xAA);
    EXPECT_EQ(port.readAvailable(in, 8), 1);
    EXPECT_EQ(port.readAvailable(in, 8), 0);
    EXPECT_FALSE(port.lineErrorSinceLastCheck()); // a pseudo-terminal reports no counters
}

TEST(VirtualSerialLine, ResponderAnswersInPiecesAndRecordsRequests) {
    VirtualSerialLine line;
    // The reply echoes the request's first byte at once and sends two more after 5 ms, so the port
    // sees a frame in pieces.
    line.startResponder([](const Bytes& request) {
        return VirtualSerialLine::Reply{{{request[0]}, std::chrono::milliseconds(0)},
                                        {{0x03, 0x02}, std::chrono::milliseconds(5)}};
    });
    SerialLine port;
    ASSERT_EQ(port.open(line.devicePath()), 0);
    ASSERT_EQ(port.configure({9600, LineSettings::Parity::None, 1}), 0);
    const std::uint8_t request[8] = {0x07, 1, 2, 3, 4, 5, 6, 7};
    port.write(request, 8);
    // The responder works on its own, so the test waits until the request is recorded before it
    // looks at requests().
    ASSERT_TRUE(line.waitForRequests(1));
    Bytes got;
    for (int step = 0; step < 2000 && got.size() < 3; ++step) {
        port.waitStep();
        std::uint8_t buffer[8];
        long n = port.readAvailable(buffer, sizeof buffer);
        // A negative result from the read counts as no bytes, which keeps the end of the range
        // from lying before its start.
        got.insert(got.end(), buffer, buffer + std::max(0L, n));
    }
    EXPECT_EQ(got, (Bytes{0x07, 0x03, 0x02}));
    EXPECT_EQ(line.requests().front(), Bytes(request, request + 8));
}

// A pseudo-terminal's driver has no RS-485 mode: the request is refused with the driver's code and the line
// stays open and set up.
TEST(SerialLine, Rs485ModeRefusedByADriverWithoutIt) {
    VirtualSerialLine line;
    SerialLine port;
    ASSERT_EQ(port.open(line.devicePath()), 0);
    ASSERT_EQ(port.configure({19200, LineSettings::Parity::None, 1}), 0);
    const int refusal = port.enableRs485();
    EXPECT_TRUE(refusal == ENOTTY || refusal == EINVAL) << refusal;
    EXPECT_TRUE(port.isOpen());
    // The refused request must not have reset the speed set before it.
    EXPECT_EQ(line.lineState().baud, 19200u);
}
