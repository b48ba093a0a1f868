#include "SerialLine.h"
#include "VirtualSerialLine.h"

#include <cerrno>
#include <termios.h>
#include <gtest/gtest.h>

TEST(SerialLine, DevicePathFromPortName) {
    EXPECT_EQ(SerialLine::devicePath(u"ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialLine::devicePath(u"/run/user/1000/vkp417/sim1"), "/run/user/1000/vkp417/sim1");
    EXPECT_EQ(SerialLine::toUtf8(u"порт"), "порт");
    EXPECT_EQ(SerialLine::devicePathPrefixUnits(u"ttyUSB0"), 5u);
    EXPECT_EQ(SerialLine::devicePathPrefixUnits(u"/tmp/sim"), 0u);
    EXPECT_EQ(SerialLine::devicePathPrefixUnits(u""), 5u);
}

TEST(SerialLine, ConfiguresEveryLineSetting) {
    struct Case {
        LineSettings settings;
        bool odd;
        int stopBits;
    };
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
    const std::uint32_t base = CS8 | CLOCAL | CREAD;
    EXPECT_EQ(SerialLine::controlFlags({9600, P::None, 1}), base);
    EXPECT_EQ(SerialLine::controlFlags({9600, P::Even, 1}), base | PARENB);
    EXPECT_EQ(SerialLine::controlFlags({9600, P::Odd, 2}), base | PARENB | PARODD | CSTOPB);
}

TEST(SerialLine, SecondOpenOfAHeldPortIsRefused) {
    VirtualSerialLine line;
    SerialLine first, second;
    ASSERT_EQ(first.open(line.devicePath()), 0);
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

    line.send({0xAA, 0x55, 0x00});
    for (int step = 0; step < 1000 && port.bytesWaiting() < 3; ++step)
        port.waitStep();
    EXPECT_EQ(port.bytesWaiting(), 3);
    std::uint8_t in[8] = {};
    EXPECT_EQ(port.readAvailable(in, 2), 2);
    EXPECT_EQ(in[0], 0xAA);
    EXPECT_EQ(port.readAvailable(in, 8), 1);
    EXPECT_EQ(port.readAvailable(in, 8), 0);
    EXPECT_FALSE(port.lineErrorSinceLastCheck()); // a pseudo-terminal reports no counters
}

TEST(VirtualSerialLine, ResponderAnswersInPiecesAndRecordsRequests) {
    VirtualSerialLine line;
    line.startResponder([](const Bytes& request) {
        return VirtualSerialLine::Reply{{{request[0]}, std::chrono::milliseconds(0)},
                                        {{0x03, 0x02}, std::chrono::milliseconds(5)}};
    });
    SerialLine port;
    ASSERT_EQ(port.open(line.devicePath()), 0);
    ASSERT_EQ(port.configure({9600, LineSettings::Parity::None, 1}), 0);
    const std::uint8_t request[8] = {0x07, 1, 2, 3, 4, 5, 6, 7};
    port.write(request, 8);
    ASSERT_TRUE(line.waitForRequests(1));
    Bytes got;
    for (int step = 0; step < 2000 && got.size() < 3; ++step) {
        port.waitStep();
        std::uint8_t buffer[8];
        long n = port.readAvailable(buffer, sizeof buffer);
        got.insert(got.end(), buffer, buffer + std::max(0L, n));
    }
    EXPECT_EQ(got, (Bytes{0x07, 0x03, 0x02}));
    EXPECT_EQ(line.requests().front(), Bytes(request, request + 8));
}
