#pragma once

#include "PeakResidentMemory.h"
#include "ScriptedGateway.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>

// The hostile gateways the line layer's gateway link is tested against, with what a call of the Modbus
// master through it must come to: a reply taken, no reply within the budget, or a reply that is not the
// request's (another slave or function).
class HostileGatewayCases {
public:
    enum class Outcome { answered, noReply, foreign };
    struct Expected {
        Outcome read;
        Outcome write;
    };
    struct Case {
        const char* name;
        ScriptedGateway::Behaviour behaviour;
        std::optional<Expected> rtu;       // none: the behaviour means nothing to RTU over TCP
        std::optional<Expected> modbusTcp;
    };

    static std::span<const Case> all();

    // Runs `each(gateway, expected)` for every case, on a gateway of its own for every framing it applies to.
    template <class Each>
    static void forEach(Each each) {
        for (const Case& c : all()) {
            for (GatewayAddress::Framing framing : {GatewayAddress::Framing::Rtu, GatewayAddress::Framing::ModbusTcp}) {
                const std::optional<Expected>& expected =
                    framing == GatewayAddress::Framing::Rtu ? c.rtu : c.modbusTcp;
                if (!expected)
                    continue;
                ScriptedGateway gateway(framing, c.behaviour);
                const std::u16string name = gateway.portName();
                SCOPED_TRACE(std::string(c.name) + " at " + std::string(name.begin(), name.end()));
                each(gateway, *expected);
            }
        }
    }

    // The budget the cases are run with, and the longest a call may take with it: its attempts' budgets, the
    // wait for a quiet line after an earlier call that went unanswered (two budgets) and a margin for the
    // machine (connections made again, steps that end late on a busy machine).
    static constexpr std::uint32_t kBudgetMs = 50;
    static std::chrono::milliseconds longestCall(int attempts) {
        constexpr int kQuietLineBudgets = 2;
        return std::chrono::milliseconds(kBudgetMs * (attempts + kQuietLineBudgets)) + kMargin;
    }
    // How much more memory than before the call the process may have used at its peak.
    static constexpr std::size_t kMemoryMargin = 8u << 20;

    // What one call came to: its result code, how long it took, how much the peak memory grew.
    struct Measured {
        std::int32_t result;
        std::chrono::milliseconds took;
        std::size_t memoryGrowth;
    };
    template <class Call>
    static Measured measure(Call call) {
        const PeakResidentMemory memory;
        const auto start = std::chrono::steady_clock::now();
        const std::int32_t result = call();
        const auto took = std::chrono::steady_clock::now() - start;
        return {result, std::chrono::duration_cast<std::chrono::milliseconds>(took), memory.growth()};
    }
    // Runs `call` (named `name`, making `attempts`) and checks its result code, its time and its memory.
    template <class Call>
    static void expectCall(const char* name, Call call, std::int32_t code, int attempts) {
        SCOPED_TRACE(name);
        const Measured m = measure(call);
        EXPECT_EQ(m.result, code);
        EXPECT_LT(m.took, longestCall(attempts)) << m.took.count() << " ms";
        EXPECT_LE(m.memoryGrowth, kMemoryMargin) << m.memoryGrowth << " bytes";
    }

private:
    static constexpr std::chrono::milliseconds kMargin{300};
};
