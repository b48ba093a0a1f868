/*
 * Sends Modbus RTU frames over a virtual line to a ModbusPeerSlave with address 7 and checks its
 * replies, its registers and its count of served requests.
 */
#include "ModbusFrames.h"
#include "ModbusPeerSlave.h"
#include "SerialLine.h"

#include <gtest/gtest.h>

namespace {

Bytes transact(SerialLine& port, const Bytes& request, std::size_t expected) {
    port.write(request.data(), request.size());
    Bytes reply;
    // The step limit ends the wait when no reply comes, so silence gives an empty result instead
    // of a hang.
    for (int step = 0; step < 1000 && reply.size() < expected; ++step) {
        port.waitStep();
        std::uint8_t buffer[64];
        long n = port.readAvailable(buffer, sizeof buffer);
        reply.insert(reply.end(), buffer, buffer + std::max(0L, n));
    }
    return reply;
}

} // namespace

// The peer slave is the reference for the link libraries' peer checks, so check it speaks plain RTU.
TEST(ModbusPeerSlave, AnswersReadsAndWritesForItsAddressOnly) {
    VirtualSerialLine line;
    ModbusPeerSlave slave(line, 7);
    slave.setRegister(203, 26);
    SerialLine port;
    ASSERT_EQ(port.open(line.devicePath()), 0);
    ASSERT_EQ(port.configure({9600, LineSettings::Parity::None, 1}), 0);

    EXPECT_EQ(transact(port, frames::readRequest(7, 203, 1), 7), frames::readReply(7, {26}));
    EXPECT_EQ(transact(port, frames::writeRequest(7, 150, 0xFFFF), 8), frames::writeRequest(7, 150, 0xFFFF));
    EXPECT_EQ(slave.registerValue(150), 0xFFFF);
    // One expected byte is enough: even a fragment of a reply would fail the check, while silence
    // uses up all 1000 steps.
    EXPECT_TRUE(transact(port, frames::readRequest(8, 203, 1), 1).empty());
    EXPECT_EQ(slave.served(), 2);
}
