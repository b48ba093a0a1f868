// The library against a Modbus slave written by others: libmodbus on a pseudo-terminal.
#include "ModbusPeerSlave.h"
#include "PanelLinkTest.h"

namespace {

class PeerTest : public PanelLinkTest {
protected:
    // As a member it outlives TearDown, so the library closes its port while the device still
    // exists; the slave, local to the test, is gone by then.
    VirtualSerialLine line;
};

TEST_F(PeerTest, ReadsAndWritesRegistersOfALibmodbusSlave) {
    ModbusPeerSlave slave(line, 1, 1024);
    // The values with the top bit set show that registers are read as unsigned: 0x8000 must come
    // back as 32768, not -32768.
    const std::uint16_t measures[10] = {1, 0x8000, 0xFFFF, 500, 0, 87, 1234, 7, 0x7FFF, 10};
    for (int i = 0; i < 10; ++i)
        slave.setRegister(100 + i, measures[i]);
    slave.setRegister(203, 26);
    ASSERT_EQ(open(line), 1);

    std::int32_t version = 0;
    ASSERT_EQ(dll_Function03(1, 203, &version, 10), 1);
    EXPECT_EQ(version, 26);

    // Left uninitialised on purpose, so the zeros checked in elements 10 to 14 must have been
    // written by the call.
    std::int32_t values[15];
    std::int32_t count = 10;
    ASSERT_EQ(dll_Function03_mult(1, 100, &count, values, 15, 3), 1);
    ASSERT_EQ(count, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(values[i], measures[i]) << i;
    for (int i = 10; i < 15; ++i)
        EXPECT_EQ(values[i], 0) << i;

    std::int32_t command = 0xFFFF;
    ASSERT_EQ(dll_Function06(1, 237, &command, 3), 1);
    EXPECT_EQ(command, 0xFFFF);
    EXPECT_EQ(slave.registerValue(237), 0xFFFF);

    std::int32_t outside = 0;
    // Register 2000 lies beyond the 1024 that the slave was created with, so it refuses the read.
    EXPECT_EQ(dll_Function03(1, 2000, &outside, 3), 0);
    EXPECT_EQ(outside, 5) << "illegal data address comes back as an exception reply";
}

} // namespace
