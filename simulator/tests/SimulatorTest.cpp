#include "Simulator.h"
#include "TestRelay.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Bytes = Simulator::Bytes;

const Bytes kReadVersion = RtuFrameHandler::withCrc({1, 3, 0, 203, 0, 1});
const Bytes kVersionReply = RtuFrameHandler::withCrc({1, 3, 2, 0, 30});

class SimulatorTest : public testing::Test {
protected:
    Simulator::Clock::time_point t0_ = Simulator::Clock::now();
    Simulator sim_{test_relay::relay(Scenario::Idle, 30), 1, true, t0_};

    Bytes ask(const Bytes& request, Simulator::Clock::duration at, std::uint32_t lineSpeed = 0) {
        sim_.receive(request.data(), request.size(), t0_ + at);
        sim_.serve(t0_ + at, lineSpeed);
        return sim_.takeDue(t0_ + at);
    }
};

TEST_F(SimulatorTest, AnswersAtOnceWithoutFaults) { EXPECT_EQ(ask(kReadVersion, 0ms), kVersionReply); }

TEST_F(SimulatorTest, FaultsChangeTheReplyUntilNormal) {
    EXPECT_EQ(sim_.execute("silence"), "ok");
    EXPECT_TRUE(ask(kReadVersion, 0ms).empty());
    EXPECT_EQ(sim_.execute("crc"), "ok");
    Bytes corrupted = ask(kReadVersion, 0ms);
    ASSERT_EQ(corrupted.size(), kVersionReply.size());
    EXPECT_FALSE(RtuFrameHandler::crcOk(corrupted));
    EXPECT_EQ(sim_.execute("address 9"), "ok");
    EXPECT_EQ(ask(kReadVersion, 0ms), RtuFrameHandler::withCrc({9, 3, 2, 0, 30}));
    EXPECT_EQ(sim_.execute("exception 6"), "ok");
    EXPECT_EQ(ask(kReadVersion, 0ms), RtuFrameHandler::exceptionReply(1, 3, 6));
    EXPECT_TRUE(ask(RtuFrameHandler::withCrc({2, 3, 0, 203, 0, 1}), 0ms).empty()) << "another slave's request";
    EXPECT_EQ(sim_.execute("normal"), "ok");
    EXPECT_EQ(ask(kReadVersion, 0ms), kVersionReply);
}

TEST_F(SimulatorTest, LateRepliesComeWhenDue) {
    EXPECT_EQ(sim_.execute("late 200"), "ok");
    EXPECT_TRUE(ask(kReadVersion, 0ms).empty());
    EXPECT_EQ(sim_.nextEvent(), t0_ + 200ms);
    EXPECT_TRUE(sim_.takeDue(t0_ + 199ms).empty());
    EXPECT_EQ(sim_.takeDue(t0_ + 200ms), kVersionReply);
}

TEST_F(SimulatorTest, LineTimePacesEachCharacter) {
    Bytes request = RtuFrameHandler::withCrc({1, 3, 0, 100, 0, 10});
    Bytes first = ask(request, 0ms, 9600);
    EXPECT_TRUE(first.empty());
    // 25 reply characters of 11 bits at 9600 bit/s: 1.1458 ms each, 28.65 ms in all.
    EXPECT_EQ(sim_.takeDue(t0_ + 1145us).size(), 0u);
    EXPECT_EQ(sim_.takeDue(t0_ + 1146us).size(), 1u);
    EXPECT_EQ(sim_.takeDue(t0_ + 11459us).size(), 9u);
    EXPECT_EQ(sim_.takeDue(t0_ + 28645us).size(), 14u);
    EXPECT_EQ(sim_.takeDue(t0_ + 28646us).size(), 1u);
}

TEST_F(SimulatorTest, CommandsReachTheRelay) {
    EXPECT_EQ(sim_.execute("get 203"), "ok 30");
    EXPECT_EQ(sim_.execute("set 203 19"), "ok");
    EXPECT_EQ(ask(kReadVersion, 0ms), RtuFrameHandler::withCrc({1, 3, 2, 0, 19}));
    EXPECT_EQ(sim_.execute("set 134 1"), "error: the relay has no such register");
    EXPECT_EQ(sim_.execute("get 134"), "error: the relay has no such register");
    EXPECT_EQ(sim_.execute("alarm 3 45"), "ok");
    EXPECT_EQ(sim_.execute("get 241"), "ok 4");
    EXPECT_EQ(sim_.execute("get 302"), "ok 45");
    EXPECT_EQ(sim_.execute("motor start"), "error: start refused: an alarm is active");
    EXPECT_EQ(sim_.execute("clear 3"), "ok");
    EXPECT_EQ(sim_.execute("get 241"), "ok 0");
    EXPECT_EQ(sim_.execute("motor start"), "ok");
    sim_.advance(t0_ + 5s);
    EXPECT_EQ(sim_.execute("get 240"), "ok " + std::to_string(1 << 1 | 1 << 2 | 1 << 4 | 1 << 6));
    EXPECT_EQ(sim_.execute("sensor 1 short"), "ok");
    EXPECT_EQ(sim_.execute("get 130"), "ok 1000");
    EXPECT_EQ(sim_.execute("bogus"), "error: unknown command (try help)");
    EXPECT_FALSE(sim_.quitRequested());
    EXPECT_EQ(sim_.execute("quit"), "ok");
    EXPECT_TRUE(sim_.quitRequested());
}

TEST_F(SimulatorTest, ModelFollowsTheClock) {
    auto minutes = [this] { return std::stoi(sim_.execute("get 98").substr(3)) * 256 + std::stoi(sim_.execute("get 99").substr(3)); };
    int before = minutes();
    sim_.advance(t0_ + 600s);
    EXPECT_EQ(minutes() - before, 10);
}

} // namespace
