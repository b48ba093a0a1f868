// Reads and writes against a libmodbus RTU slave: a peer nobody here wrote.
#include "ModbusPeerSlave.h"
#include "VirtualSerialLine.h"
#include "tarvesk_io.h"

#include <gtest/gtest.h>

// Runs the library's reads and writes over a pseudo-terminal against a libmodbus slave at address
// 7. Each test opens the port afresh, then compares what the calls return with the slave's own
// registers. This checks framing and CRC against an independent implementation.
class PeerSlave : public ::testing::Test {
protected:
    VirtualSerialLine line;
    // Declared after the line it works on, so it is destroyed before it.
    ModbusPeerSlave slave{line, 7, 1024};

    void SetUp() override {
        SetupTimeoutRW(5000, 5000);
        ASSERT_EQ(OpenPort(line.portName().c_str(), 3, 8, 0, 0), DeviceIoResult::success);
    }
    void TearDown() override { ClosePort(); }
};

TEST_F(PeerSlave, ReadsAndWritesRegisters) {
    slave.setRegister(203, 0xFF38);
    std::int32_t value = 0;
    std::uint32_t uvalue = 0;
    EXPECT_EQ(ReadSInt(7, 203, &value), DeviceIoResult::success);
    EXPECT_EQ(value, -200);
    EXPECT_EQ(ReadUInt(7, 203, &uvalue), DeviceIoResult::success);
    // The same 16 bits unsigned: 65336 - 65536 = -200.
    EXPECT_EQ(uvalue, 65336u);

    EXPECT_EQ(WriteSInt(7, 150, -2), DeviceIoResult::success);
    EXPECT_EQ(slave.registerValue(150), 0xFFFE);
    EXPECT_EQ(WriteUInt(7, 151, 40000), DeviceIoResult::success);
    EXPECT_EQ(slave.registerValue(151), 40000);
    EXPECT_EQ(ReadSInt(7, 151, &value), DeviceIoResult::success);
    // 40000 has its top bit set, so the signed read gives -25536.
    EXPECT_EQ(value, 40000 - 65536);
    EXPECT_EQ(GetDeviceErr(), 0u);
}

TEST_F(PeerSlave, RegisterOutsideTheMapGivesTheDevicesException) {
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(7, 2000, &value), DeviceIoResult::exceptionReply);
    EXPECT_EQ(GetDeviceErr(), 2u); // illegal data address
    EXPECT_EQ(WriteSInt(7, 2000, 1), DeviceIoResult::exceptionReply);
    EXPECT_EQ(GetDeviceErr(), 2u);
    // A successful call clears the device error the exception left.
    EXPECT_EQ(ReadSInt(7, 10, &value), DeviceIoResult::success);
    EXPECT_EQ(GetDeviceErr(), 0u);
}

TEST_F(PeerSlave, OtherSlaveAddressGetsNoAnswer) {
    // Nobody will answer, so each call spends its whole time-out.
    SetupTimeoutRW(100, 100);
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(8, 10, &value), DeviceIoResult::noReply);
    EXPECT_EQ(WriteSInt(8, 10, 1), DeviceIoResult::noReply);
    EXPECT_EQ(slave.served(), 0);
}
