// The panel link's exports on an echoing two-wire adapter (the virtual serial line's and the simulator's
// --echo) and against a relay that answers late: reads and writes succeed through the echo, a write that only
// its echo answers is no reply, and a late reply never answers another read.
#include "EchoedRelay.h"
#include "PanelLinkTest.h"
#include "SimulatorProcess.h"

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kSlave = 1;
// The simulator commands below spell this register out as 150, so they must change along with it.
constexpr std::uint32_t kSetting = 150;

class EchoAndLateTest : public PanelLinkTest {};

// Runs a single read, a block read and a write over the echo, first with the bytes passed on at
// once and then paced like a real 9600 bit/s line, where echo and reply arrive spread out in time.
TEST_F(EchoAndLateTest, ReadsAndWritesPassAnEchoingAdapter) {
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced at 9600 bit/s" : "at once");
        VirtualSerialLine line;
        if (paced)
            line.setPacing(9600, 10);
        startEchoedRelay(line, kSlave, true);
        ASSERT_EQ(open(line), 1);
        std::int32_t value = 0;
        EXPECT_EQ(dll_Function03(kSlave, 203, &value, 1), 1);
        EXPECT_EQ(value, kEchoedRelayValue);
        std::int32_t values[4] = {};
        std::int32_t count = 1;
        EXPECT_EQ(dll_Function03_mult(kSlave, 100, &count, values, 4, 1), 1);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(values[0], kEchoedRelayValue);
        // A successful write leaves the value as it was, while a failed one replaces it with a
        // result code.
        value = 0x1234;
        EXPECT_EQ(dll_Function06(kSlave, 237, &value, 1), 1);
        EXPECT_EQ(value, 0x1234);
        dll_comClose();
    }
}

// A Modbus reply to function 06 repeats the request byte for byte, so an echo looks just like a
// confirmation. The library has to drop the echo and still wait for a second copy.
TEST_F(EchoAndLateTest, AWriteAnsweredByItsEchoAloneIsNoReply) {
    VirtualSerialLine line;
    startEchoedRelay(line, kSlave, false);
    ASSERT_EQ(open(line), 1);
    dll_SetTimeOuts(kSilentBudget, kSilentBudget);
    std::int32_t value = 0;
    // This read shows that the relay is there and answers, so the failure that follows concerns
    // the write alone.
    ASSERT_EQ(dll_Function03(kSlave, 203, &value, 1), 1);
    value = 0x1234;
    EXPECT_EQ(dll_Function06(kSlave, 237, &value, 2), 0);
    EXPECT_EQ(value, PanelLinkResult::noReply);
}

TEST_F(EchoAndLateTest, TheSimulatorsEchoingLineIsReadAndWritten) {
    for (const QStringList& pace : {QStringList{}, QStringList{"--line-speed", "auto"}}) {
        SCOPED_TRACE(pace.join(' ').toStdString());
        SimulatorProcess sim(QStringList{"--echo"} + pace);
        ASSERT_EQ(dll_comOpen(sim.link().toStdU16String().c_str(), 0, 0, 2, 0), 1);
        dll_SetTimeOuts(kGenerousBudget, kGenerousBudget);
        std::int32_t setting = 0;
        ASSERT_EQ(dll_Function03(kSlave, kSetting, &setting, 1), 1);
        // The register is moved one away from the value about to be written. If it held 5, it
        // becomes 6, the write puts 5 back, and reading 5 afterwards proves that the write reached
        // the simulator.
        ASSERT_EQ(sim.command("set 150 " + std::to_string(setting + 1)), "ok");
        std::int32_t written = setting;
        EXPECT_EQ(dll_Function06(kSlave, kSetting, &written, 1), 1);
        EXPECT_EQ(sim.command("get 150"), "ok " + std::to_string(setting));

        // From here on the simulator's relay keeps quiet while the line still echoes, so the write
        // gets only its own bytes back.
        ASSERT_EQ(sim.command("silence"), "ok");
        dll_SetTimeOuts(kSilentBudget, kSilentBudget);
        written = setting;
        EXPECT_EQ(dll_Function06(kSlave, kSetting, &written, 1), 0);
        EXPECT_EQ(written, PanelLinkResult::noReply) << "the echo alone answered the write";
        dll_comClose();
    }
}

// The simulator's relay answers `late` milliseconds late and misses what comes meanwhile.
TEST_F(EchoAndLateTest, ALateRelayNeverAnswersAnotherRead) {
    SimulatorProcess sim;
    // Each register holds ten times its number, so a stray reply is recognisable: a read of 103
    // must give 1030, and 1020 would be the answer to 102.
    for (std::uint32_t reg = 100; reg < 106; ++reg)
        ASSERT_EQ(sim.command("set " + std::to_string(reg) + " " + std::to_string(reg * 10)), "ok");
    ASSERT_EQ(dll_comOpen(sim.link().toStdU16String().c_str(), 0, 0, 2, 0), 1);
    // Shorter than five of the six delays below, so those replies arrive after their own read has
    // given up.
    dll_SetTimeOuts(20, 20);
    for (const int late : {5, 35, 80, 90, 110, 190}) {
        SCOPED_TRACE(testing::Message() << "late " << late);
        ASSERT_EQ(sim.command("late " + std::to_string(late)), "ok");
        int answered = 0;
        for (std::uint32_t reg = 100; reg < 106; ++reg) {
            std::int32_t value = 0;
            // A read without an answer is allowed here; what must not happen is a success with
            // another register's value.
            if (dll_Function03(kSlave, reg, &value, 1) != 1)
                continue;
            ++answered;
            EXPECT_EQ(value, static_cast<std::int32_t>(reg * 10)) << "register " << reg;
        }
        // Only the 5 ms delay fits in the 20 ms budget, so only there must some reads succeed.
        // Without this check the test would pass even if no read ever did.
        if (late < 20) {
            EXPECT_GT(answered, 0);
        }
    }
    dll_comClose();
}

} // namespace
