// tarvesk_io through network gateways: what the library adds to the line layer's gateway link (its result
// codes, the device error texts, errno of an open that fails, the quiet line after a late reply).
#include "Iconv.h"
#include "ScriptedGateway.h"
#include "SimulatorProcess.h"
#include "tarvesk_io.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <string>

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
