// The configurator's link library on an echoing two-wire adapter (the virtual serial line's and the
// simulator's --echo) and against a relay that answers late: reads and writes succeed through the echo, a
// write that only its echo answers is no reply, and a late reply never answers another read.
#include "EchoedRelay.h"
#include "SimulatorProcess.h"
#include "VirtualSerialLine.h"
#include "tarvesk_io.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kSpeed9600 = 2;
constexpr std::uint8_t kSlave = 1;
constexpr std::uint32_t kSetting = 150;
constexpr std::uint32_t kBudget = 200;

std::int32_t openLine(const std::u16string& name) { return OpenPort(name.c_str(), kSpeed9600, 8, 0, 0); }

class EchoAndLate : public testing::Test {
protected:
    void SetUp() override { SetupTimeoutRW(kBudget, kBudget); }
    void TearDown() override {
        ClosePort();
        SetupTimeoutRW(50, 50);
    }
};

TEST_F(EchoAndLate, ReadsAndWritesPassAnEchoingAdapter) {
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced at 9600 bit/s" : "at once");
        VirtualSerialLine line;
        if (paced)
            line.setPacing(9600, 10);
        startEchoedRelay(line, kSlave, true);
        ASSERT_EQ(openLine(line.portName()), 0);
        std::uint32_t value = 0;
        EXPECT_EQ(ReadUInt(kSlave, 203, &value), 0);
        EXPECT_EQ(value, kEchoedRelayValue);
        EXPECT_EQ(WriteUInt(kSlave, 237, 0x1234), 0);
        ClosePort();
    }
}

TEST_F(EchoAndLate, AWriteAnsweredByItsEchoAloneIsNoReply) {
    VirtualSerialLine line;
    startEchoedRelay(line, kSlave, false);
    ASSERT_EQ(openLine(line.portName()), 0);
    std::uint32_t value = 0;
    ASSERT_EQ(ReadUInt(kSlave, 203, &value), 0);
    EXPECT_EQ(WriteUInt(kSlave, 237, 0x1234), -102);
}

TEST_F(EchoAndLate, TheSimulatorsEchoingLineIsReadAndWritten) {
    for (const QStringList& pace : {QStringList{}, QStringList{"--line-speed", "auto"}}) {
        SCOPED_TRACE(pace.join(' ').toStdString());
        // A short link name: the library takes device paths of at most 49 characters.
        SimulatorProcess sim(QStringList{"--echo", "--link", "echo"} + pace);
        ASSERT_EQ(openLine(sim.link().toStdU16String()), 0);
        std::uint32_t setting = 0;
        ASSERT_EQ(ReadUInt(kSlave, kSetting, &setting), 0);
        ASSERT_EQ(sim.command("set 150 " + std::to_string(setting + 1)), "ok");
        EXPECT_EQ(WriteUInt(kSlave, kSetting, setting), 0);
        EXPECT_EQ(sim.command("get 150"), "ok " + std::to_string(setting));

        ASSERT_EQ(sim.command("silence"), "ok");
        EXPECT_EQ(WriteUInt(kSlave, kSetting, setting), -102) << "the echo alone answered the write";
        ClosePort();
    }
}

// The simulator's relay answers `late` milliseconds late and misses what comes meanwhile.
TEST_F(EchoAndLate, ALateRelayNeverAnswersAnotherRead) {
    SimulatorProcess sim({"--link", "late"});
    for (std::uint32_t reg = 100; reg < 106; ++reg)
        ASSERT_EQ(sim.command("set " + std::to_string(reg) + " " + std::to_string(reg * 10)), "ok");
    ASSERT_EQ(openLine(sim.link().toStdU16String()), 0);
    SetupTimeoutRW(20, 20);
    for (const int late : {5, 35, 80, 90, 110, 190}) {
        SCOPED_TRACE(testing::Message() << "late " << late);
        ASSERT_EQ(sim.command("late " + std::to_string(late)), "ok");
        int answered = 0;
        for (std::uint32_t reg = 100; reg < 106; ++reg) {
            std::uint32_t value = 0;
            const std::int32_t result = ReadUInt(kSlave, reg, &value);
            if (result != 0) {
                EXPECT_EQ(result, -102) << "register " << reg;
                continue;
            }
            ++answered;
            EXPECT_EQ(value, reg * 10) << "register " << reg;
        }
        if (late < 20) {
            EXPECT_GT(answered, 0);
        }
    }
}

} // namespace
