// tarvesk_io against hostile gateways: every call ends within its time-out with one of its result codes, and
// what the gateway sends beyond a frame costs no memory.
#include "HostileGatewayCases.h"
#include "tarvesk_io.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Framing = GatewayAddress::Framing;
using Outcome = HostileGatewayCases::Outcome;

constexpr Framing kBothFramings[] = {Framing::Rtu, Framing::ModbusTcp};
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

std::string traceName(const std::u16string& name) {
    return std::string(name.begin(), name.end());
}

TEST(DeviceIoHostileGateway, EveryCallEndsWithinItsTimeOutWithItsCodeAndBoundedMemory) {
    SetupTimeoutRW(HostileGatewayCases::kBudgetMs, HostileGatewayCases::kBudgetMs);
    for (const HostileGatewayCases::Case& c : HostileGatewayCases::all()) {
        for (Framing framing : kBothFramings) {
            const auto& expected = HostileGatewayCases::forFraming(c, framing);
            if (!expected)
                continue;
            ScriptedGateway gateway(framing, c.behaviour);
            SCOPED_TRACE(std::string(c.name) + " at " + traceName(gateway.portName()));
            ASSERT_EQ(OpenPort(gateway.portName().c_str(), 7, 8, 2, 1), DeviceIoResult::success);
            const struct {
                const char* name;
                std::int32_t (*call)();
                Outcome outcome;
            } calls[] = {{"ReadSInt", readOne, expected->read}, {"WriteSInt", writeOne, expected->write}};
            for (const auto& call : calls) {
                SCOPED_TRACE(call.name);
                const HostileGatewayCases::Measured m = HostileGatewayCases::measure(call.call);
                EXPECT_EQ(m.result, codeOf(call.outcome));
                EXPECT_LT(m.took, HostileGatewayCases::longestCall(kAttempts)) << m.took.count() << " ms";
                EXPECT_LE(m.memoryGrowth, HostileGatewayCases::kMemoryMargin) << m.memoryGrowth << " bytes";
            }
            ClosePort();
        }
    }
}

} // namespace
