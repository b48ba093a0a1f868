// tarvesk_io against hostile gateways: every call ends within its time-out with one of its result codes, and
// what the gateway sends beyond a frame costs no memory.
#include "HostileGatewayCases.h"
#include "tarvesk_io.h"

namespace {

using Outcome = HostileGatewayCases::Outcome;

constexpr std::uint32_t kAddress = 1;
constexpr int kAttempts = 1; // the library makes one

std::int32_t codeOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::answered: return DeviceIoResult::success;
    case Outcome::noReply: return DeviceIoResult::noReply;
    case Outcome::foreign: return DeviceIoResult::foreignReply;
    }
    return 1;
}

std::int32_t readOne() {
    std::int32_t value = 0;
    return ReadSInt(kAddress, 203, &value);
}

std::int32_t writeOne() {
    return WriteSInt(kAddress, 150, 9);
}

TEST(DeviceIoHostileGateway, EveryCallEndsWithinItsTimeOutWithItsCodeAndBoundedMemory) {
    SetupTimeoutRW(HostileGatewayCases::kBudgetMs, HostileGatewayCases::kBudgetMs);
    HostileGatewayCases::forEach([](const ScriptedGateway& gateway, const HostileGatewayCases::Expected& expected) {
        // The line codes are a serial port's; a gateway ignores them.
        ASSERT_EQ(OpenPort(gateway.portName().c_str(), 7, 8, 2, 1), DeviceIoResult::success);
        HostileGatewayCases::expectCall("ReadSInt", readOne, codeOf(expected.read), kAttempts);
        HostileGatewayCases::expectCall("WriteSInt", writeOne, codeOf(expected.write), kAttempts);
        ClosePort();
    });
}

} // namespace
