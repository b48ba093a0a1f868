// The panel link against hostile gateways: every call ends within its budgets with one of its result codes,
// and what the gateway sends beyond a frame costs no memory.
#include "HostileGatewayCases.h"
#include "PanelLinkTest.h"

namespace {

using Outcome = HostileGatewayCases::Outcome;

constexpr std::uint32_t kAddress = 1;
constexpr std::int32_t kTries = 3;
constexpr std::int32_t kSucceeded = 1;

std::int32_t codeOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::answered: return kSucceeded;
    case Outcome::noReply: return PanelLinkResult::noReply;
    case Outcome::foreign: return PanelLinkResult::wrongAddress;
    }
    return -1;
}

// 1, or the result code of the failed call.
std::int32_t readOne() {
    std::int32_t value = 0;
    return dll_Function03(kAddress, 203, &value, kTries) == 1 ? kSucceeded : value;
}

std::int32_t readTen() {
    std::int32_t count = 10;
    std::int32_t values[15] = {};
    return dll_Function03_mult(kAddress, 100, &count, values, 15, kTries) == 1 ? kSucceeded : count;
}

using HostileGatewayTest = PanelLinkTest;

TEST_F(HostileGatewayTest, EveryCallEndsWithinItsBudgetsWithItsCodeAndBoundedMemory) {
    dll_SetTimeOuts(HostileGatewayCases::kBudgetMs, HostileGatewayCases::kBudgetMs);
    HostileGatewayCases::forEach([](const ScriptedGateway& gateway, const HostileGatewayCases::Expected& expected) {
        ASSERT_EQ(dll_comOpen(gateway.portName().c_str(), 0, 0, 2, 0), 1);
        HostileGatewayCases::expectCall("dll_Function03", readOne, codeOf(expected.read), kTries);
        HostileGatewayCases::expectCall("dll_Function03_mult", readTen, codeOf(expected.read), kTries);
        dll_comClose();
    });
    EXPECT_TRUE(boxes().empty());
}

} // namespace
