// The link's inner pieces where the exports cannot reach them.
#include "DeviceLink.h"
#include "ModbusFrames.h"
#include "PortPath.h"
#include "VirtualSerialLine.h"
#include "tarvesk_io.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

TEST(PortPath, BareNamesGetTheDeviceFolder) {
    EXPECT_EQ(portDevicePath(u"ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(portDevicePath(u"/run/user/1000/vkp417/sim1"), "/run/user/1000/vkp417/sim1");
    EXPECT_EQ(portDevicePath(u"ttyS0"), "/dev/ttyS0");
}

// A bare name gains the five units of "/dev/", so 44 units make a path of 49, which fills the room
// of 50 with its terminator. A name that starts with a slash gains nothing and may be 49 units
// long itself.
TEST(PortPath, FortyNineUnitsFitFiftyDoNot) {
    const std::u16string bare44(44, u'x'), bare45(45, u'x');
    const std::u16string path49 = u"/" + std::u16string(48, u'y'), path50 = u"/" + std::u16string(49, u'y');
    EXPECT_EQ(portDevicePath(bare44.c_str()), "/dev/" + std::string(44, 'x'));
    EXPECT_EQ(portDevicePath(bare45.c_str()), std::nullopt);
    EXPECT_EQ(portDevicePath(path49.c_str()), "/" + std::string(48, 'y'));
    EXPECT_EQ(portDevicePath(path50.c_str()), std::nullopt);
    // Counted in UTF-16 units, not in the bytes of the resulting path.
    EXPECT_EQ(portDevicePath((u"/" + std::u16string(48, u'я')).c_str()).value().size(), 1 + 48 * 2u);
}

TEST(PortPath, NeverReadsPastTheRoomOfThePath) {
    // No terminator anywhere: the scan must stop at the limit (the address sanitizer watches this).
    std::array<char16_t, kPortPathCapacity> unterminated;
    // A leading slash means no prefix, which gives the scan its longest reach: indexes 0 to 49,
    // exactly this array.
    unterminated.fill(u'/');
    EXPECT_EQ(portDevicePath(unterminated.data()), std::nullopt);
    const std::u16string veryLong(100000, u'z');
    EXPECT_EQ(portDevicePath(veryLong.c_str()), std::nullopt);
}

// The exported writes pass one register at a time, so the refusal of two can only be reached on
// the link itself.
TEST(DeviceLink, WriteOfMoreThanOneRegisterIsRefusedBeforeAnythingChanges) {
    VirtualSerialLine line;
    // Every request is answered with exception 2, which gives the link a non-zero device error
    // that a later change would disturb.
    line.startResponder([](const Bytes&) {
        return VirtualSerialLine::Reply{{frames::exceptionReply(1, 0x06, 2), std::chrono::milliseconds(0)}};
    });
    DeviceLink link;
    link.setTimeouts(20000, 20000);
    const std::u16string port = line.portName();
    ASSERT_EQ(link.open(port.c_str(), 2, 0, 0), DeviceIoResult::success);
    const std::array<std::uint16_t, 2> two = {1, 2};
    EXPECT_EQ(link.writeRegisters(1, 100, std::span(two).first(1)), DeviceIoResult::exceptionReply);
    EXPECT_EQ(link.deviceError(), 2u);
    EXPECT_EQ(link.writeRegisters(1, 100, two), DeviceIoResult::tooManyRegisters);
    // The earlier error is still there and the line has seen a single request, so the refused
    // write neither reset the state nor sent anything.
    EXPECT_EQ(link.deviceError(), 2u);
    EXPECT_EQ(line.requests().size(), 1u);
    link.close();
    // With the port closed, that is reported ahead of the register count.
    EXPECT_EQ(link.writeRegisters(1, 100, two), DeviceIoResult::portClosed);
}
