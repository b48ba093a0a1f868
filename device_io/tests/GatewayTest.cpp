// tarvesk_io through network gateways: RTU frames over TCP and Modbus TCP, against scripted gateways,
// libmodbus's own Modbus TCP server and the relay simulator.
#include "Iconv.h"
#include "ModbusTcpPeerServer.h"
#include "ScriptedGateway.h"
#include "SimulatorProcess.h"
#include "tarvesk_io.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using Behaviour = ScriptedGateway::Behaviour;
using Framing = GatewayAddress::Framing;

constexpr Framing kBothFramings[] = {Framing::Rtu, Framing::ModbusTcp};
constexpr std::uint32_t kAddress = 1;
constexpr std::uint32_t kGenerous = 5000;
constexpr std::uint32_t kSilent = 300;

std::u16string utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}
std::string traceName(const std::u16string& name) {
    return std::string(name.begin(), name.end());
}

class DeviceIoGateway : public ::testing::Test {
protected:
    void SetUp() override { SetupTimeoutRW(kGenerous, kGenerous); }
    void TearDown() override { ClosePort(); }

    // The line codes are a serial port's; a gateway ignores them.
    static std::int32_t open(const std::u16string& name) { return OpenPort(name.c_str(), 7, 8, 2, 1); }
};

TEST_F(DeviceIoGateway, ReadsAndWritesThroughBothKinds) {
    for (Framing framing : kBothFramings) {
        ScriptedGateway gateway(framing, Behaviour::Answer);
        SCOPED_TRACE(traceName(gateway.portName()));
        ASSERT_EQ(open(gateway.portName()), DeviceIoResult::success);
        gateway.setRegister(203, 0xFF38);
        std::int32_t value = 0;
        EXPECT_EQ(ReadSInt(kAddress, 203, &value), DeviceIoResult::success);
        EXPECT_EQ(value, -200);
        EXPECT_EQ(WriteUInt(kAddress, 151, 40000), DeviceIoResult::success);
        EXPECT_EQ(gateway.registerValue(151), 40000);
        std::uint32_t unsignedValue = 0;
        EXPECT_EQ(ReadUInt(kAddress, 151, &unsignedValue), DeviceIoResult::success);
        EXPECT_EQ(unsignedValue, 40000u);
        EXPECT_EQ(gateway.connections(), 1);
        ClosePort();
    }
}

TEST_F(DeviceIoGateway, MisbehavingGatewaysGiveTheSerialResultCodes) {
    struct Case {
        Behaviour behaviour;
        std::int32_t result;
        std::uint32_t deviceError;
    };
    const Case cases[] = {
        {Behaviour::NeverAnswer, DeviceIoResult::noReply, 0},
        {Behaviour::DeviceDidNotAnswer, DeviceIoResult::exceptionReply, 0x0B},
        {Behaviour::OneByteSegments, DeviceIoResult::success, 0},
    };
    SetupTimeoutRW(kSilent, kSilent);
    for (const Case& c : cases) {
        for (Framing framing : kBothFramings) {
            ScriptedGateway gateway(framing, c.behaviour);
            SCOPED_TRACE(traceName(gateway.portName()));
            ASSERT_EQ(open(gateway.portName()), DeviceIoResult::success);
            std::int32_t value = 0;
            EXPECT_EQ(ReadSInt(kAddress, 203, &value), c.result);
            EXPECT_EQ(GetDeviceErr(), c.deviceError);
            EXPECT_EQ(WriteSInt(kAddress, 150, 9), c.result);
            ClosePort();
        }
    }
}

TEST_F(DeviceIoGateway, TheGatewaysNoAnswerExceptionHasItsText) {
    ScriptedGateway gateway(Framing::ModbusTcp, Behaviour::DeviceDidNotAnswer);
    ASSERT_EQ(open(gateway.portName()), DeviceIoResult::success);
    std::int32_t value = 0;
    ASSERT_EQ(ReadSInt(kAddress, 203, &value), DeviceIoResult::exceptionReply);
    char text[120] = {};
    ASSERT_EQ(DeviceErrToStr(text, sizeof text), DeviceIoResult::success);
    EXPECT_EQ(QByteArray(text), iconvToCp1251(QString::fromUtf8("Шлюз: устройство не ответило.")));
}

TEST_F(DeviceIoGateway, ModbusTcpDropsAReplyToAnEarlierRequest) {
    ScriptedGateway gateway(Framing::ModbusTcp, Behaviour::AnswerLate);
    SetupTimeoutRW(kSilent, kSilent);
    ASSERT_EQ(open(gateway.portName()), DeviceIoResult::success);
    std::int32_t value = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadSInt(kAddress, 203, &value), DeviceIoResult::noReply) << i;
    EXPECT_EQ(gateway.requests(), 3);
}

TEST_F(DeviceIoGateway, AConnectionClosedMidReplyIsMadeAgainForTheNextRequest) {
    for (Framing framing : kBothFramings) {
        ScriptedGateway gateway(framing, Behaviour::CloseFirstReplyMidway);
        SCOPED_TRACE(traceName(gateway.portName()));
        SetupTimeoutRW(kSilent, kSilent);
        ASSERT_EQ(open(gateway.portName()), DeviceIoResult::success);
        std::int32_t value = 0;
        EXPECT_EQ(ReadSInt(kAddress, 203, &value), DeviceIoResult::noReply);
        EXPECT_EQ(ReadSInt(kAddress, 203, &value), DeviceIoResult::success);
        EXPECT_EQ(value, 203 + ScriptedGateway::kValueOffset);
        EXPECT_EQ(gateway.connections(), 2);
        ClosePort();
    }
}

TEST_F(DeviceIoGateway, AGatewayThatRestartsIsReachedAgain) {
    ScriptedGateway gateway(Framing::ModbusTcp, Behaviour::Answer);
    SetupTimeoutRW(kSilent, kSilent);
    ASSERT_EQ(open(gateway.portName()), DeviceIoResult::success);
    std::int32_t value = 0;
    ASSERT_EQ(ReadSInt(kAddress, 203, &value), DeviceIoResult::success);
    gateway.stop();
    EXPECT_NE(ReadSInt(kAddress, 203, &value), DeviceIoResult::success);
    gateway.start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::int32_t result = DeviceIoResult::noReply;
    while ((result = ReadSInt(kAddress, 204, &value)) != DeviceIoResult::success &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result, DeviceIoResult::success);
    EXPECT_EQ(value, 204 + ScriptedGateway::kValueOffset);
}

TEST_F(DeviceIoGateway, RefusedUnresolvedOrMalformedFailsTheOpen) {
    // errno tells which: the system's, "no such address" for a host the resolver does not know.
    const std::pair<std::u16string, int> names[] = {
        {utf16("tcp://127.0.0.1:" + std::to_string(ScriptedGateway::unusedPort())), ECONNREFUSED},
        {u"rtu+tcp://no-such-gateway.invalid:4001", ENXIO},
        {u"tcp://127.0.0.1:", EINVAL},
        {u"tcp://[::1:502", EINVAL},
    };
    for (const auto& [name, error] : names) {
        SCOPED_TRACE(traceName(name));
        errno = 0;
        EXPECT_EQ(open(name), DeviceIoResult::cannotOpen);
        EXPECT_EQ(errno, error);
        std::int32_t value = 0;
        EXPECT_EQ(ReadSInt(kAddress, 203, &value), DeviceIoResult::portClosed);
    }
}

TEST_F(DeviceIoGateway, LibmodbusServerAnswersThroughModbusTcp) {
    ModbusTcpPeerServer server;
    server.setRegister(203, 30);
    ASSERT_EQ(open(server.portName()), DeviceIoResult::success);
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(kAddress, 203, &value), DeviceIoResult::success);
    EXPECT_EQ(value, 30);
    EXPECT_EQ(WriteSInt(kAddress, 150, -2), DeviceIoResult::success);
    EXPECT_EQ(server.registerValue(150), 0xFFFE);
    EXPECT_EQ(ReadSInt(kAddress, 5000, &value), DeviceIoResult::exceptionReply);
    EXPECT_EQ(GetDeviceErr(), 2u); // illegal data address
}

TEST_F(DeviceIoGateway, TheSimulatorServesTheSameRelayOnBothGateways) {
    // A short link name: tarvesk_io takes device paths of up to 49 characters.
    SimulatorProcess sim({"--link", "gw", "--tcp", "0", "--modbus-tcp", "0"});
    std::int32_t written = 30;
    for (const QString& name : {sim.link(), sim.rtuOverTcp(), sim.modbusTcp()}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(open(name.toStdU16String()), DeviceIoResult::success);
        ++written;
        ASSERT_EQ(WriteSInt(kAddress, 153, written), DeviceIoResult::success);
        EXPECT_EQ(sim.command("get 153"), "ok " + std::to_string(written));
        std::int32_t value = 0;
        EXPECT_EQ(ReadSInt(kAddress, 153, &value), DeviceIoResult::success);
        EXPECT_EQ(value, written);
        // A register the relay does not have: its exception through every kind of port.
        EXPECT_EQ(ReadSInt(kAddress, 134, &value), DeviceIoResult::exceptionReply);
        EXPECT_EQ(GetDeviceErr(), 2u);
        ClosePort();
    }
}

TEST_F(DeviceIoGateway, ALateRelayReplyIsNotTakenForTheNextRequestThroughModbusTcp) {
    SimulatorProcess sim({"--modbus-tcp", "0"});
    ASSERT_EQ(sim.command("set 150 41"), "ok");
    ASSERT_EQ(sim.command("set 153 42"), "ok");
    ASSERT_EQ(open(sim.modbusTcp().toStdU16String()), DeviceIoResult::success);
    ASSERT_EQ(sim.command("late 400"), "ok");
    SetupTimeoutRW(kSilent, 100);
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(kAddress, 150, &value), DeviceIoResult::noReply);
    ASSERT_EQ(sim.command("normal"), "ok");
    // The reply to register 150 comes while the next read waits: same slave, function and length.
    SetupTimeoutRW(kSilent, kGenerous);
    EXPECT_EQ(ReadSInt(kAddress, 153, &value), DeviceIoResult::success);
    EXPECT_EQ(value, 42);
}

} // namespace
