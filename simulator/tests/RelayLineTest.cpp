/*
 * Runs several simulated relays on one shared line without opening a port: frames and text
 * commands go in as plain calls, and replies and log lines come back as values. Frames pass
 * through ask(), commands through execute(), and both act on the same relays, so a command's
 * effect shows in the next reply. Time is a parameter, which keeps the tests free of waiting. The
 * last test covers the option parser that yields the relays' addresses, models and firmware.
 */
#include "RelayLine.h"
#include "SimulatorOptions.h"
#include "TestRelay.h"

#include <gtest/gtest.h>

namespace {

using Bytes = RelayLine::Bytes;
using Clock = RelayLine::Clock;

// Both 203 and the count 1 fit in their low bytes, so the high bytes are 0.
Bytes readVersion(std::uint8_t address) { return RtuFrameHandler::withCrc({address, 3, 0, 203, 0, 1}); }
// One register makes two data bytes: firmware 30 is sent as 2, 0, 30.
Bytes versionReply(std::uint8_t address, std::uint8_t firmware) {
    return RtuFrameHandler::withCrc({address, 3, 2, 0, firmware});
}

// Relays at 3 (VKP417L firmware 30), 17 (VKP417 firmware 25) and 200 (VKP417L firmware 30).
class RelayLineTest : public testing::Test {
protected:
    // Must stay ahead of line_: members are initialized in the order declared, and makeLine()
    // reads t0_ to build the relays.
    Clock::time_point t0_ = Clock::now();
    RelayLine line_ = makeLine({});

    RelayLine makeLine(std::optional<std::uint32_t> speed) {
        std::vector<std::unique_ptr<Simulator>> relays;
        // Order matters: the relay added first is the one that gets commands without an @ prefix.
        relays.push_back(std::make_unique<Simulator>(TestRelay::relay(Scenario::Idle, 30), 3, true, t0_));
        relays.push_back(
            std::make_unique<Simulator>(TestRelay::relay(Scenario::Idle, 25, "VKP417"), 17, false, t0_));
        relays.push_back(std::make_unique<Simulator>(TestRelay::relay(Scenario::Idle, 30), 200, true, t0_));
        return RelayLine(std::move(relays), speed);
    }
    // Takes one request through the line at a single instant: receive the bytes, let the relays
    // serve them, collect what is due. An empty result means that no reply was due.
    static Bytes ask(RelayLine& line, const Bytes& request, Clock::time_point at, std::uint32_t clientSpeed = 9600) {
        line.receive(request.data(), request.size(), at, 0, clientSpeed);
        line.serve(at, 0);
        return line.takeDue(at);
    }
};

// The last three addresses belong to no relay on the line, so silence is the expected result.
TEST_F(RelayLineTest, EachRelayAnswersItsOwnAddressOnly) {
    struct Case {
        std::uint8_t address;
        Bytes reply;
    } cases[] = {{3, versionReply(3, 30)}, {17, versionReply(17, 25)}, {200, versionReply(200, 30)},
                 {1, {}},                  {4, {}},                    {247, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.address));
        EXPECT_EQ(ask(line_, readVersion(c.address), t0_), c.reply);
    }
}

TEST_F(RelayLineTest, PrefixedCommandsGoToThatRelayAndOthersToTheFirst) {
    EXPECT_EQ(line_.execute("@17 set 100 123"), "ok");
    EXPECT_EQ(line_.execute("set 100 77"), "ok");
    EXPECT_EQ(line_.execute("@17 get 100"), "ok 123");
    EXPECT_EQ(line_.execute("@3 get 100"), "ok 77");
    // Still 0, so neither of the two set commands above reached this relay.
    EXPECT_EQ(line_.execute("@200 get 100"), "ok 0");
    EXPECT_EQ(line_.execute("@200 silence"), "ok");
    EXPECT_TRUE(ask(line_, readVersion(200), t0_).empty());
    EXPECT_EQ(ask(line_, readVersion(3), t0_), versionReply(3, 30));
    EXPECT_EQ(line_.execute("@5 get 100"), "error: no relay at that address");
    // Relay addresses run from 1 to 247. 273 is 17 + 256: cut to eight bits it would reach relay
    // 17, so the range must be checked before narrowing.
    for (const char* bad : {"@ get 100", "@x get 100", "@0 get 100", "@248 get 100", "@+17 get 100", "@273 get 100"}) {
        SCOPED_TRACE(bad);
        // Searching backwards from position 0 can match only there, which makes this a test for
        // the prefix.
        EXPECT_EQ(line_.execute(bad).rfind("error: ", 0), 0u);
    }
    EXPECT_FALSE(line_.quitRequested());
    // The prefix names one relay, yet the request to quit counts for the whole line.
    EXPECT_EQ(line_.execute("@17 quit"), "ok");
    EXPECT_TRUE(line_.quitRequested());
}

// Frames and prefixes must both use the relay's current address: after the move 17 is silent, and
// 18 answers with the same firmware 25.
TEST_F(RelayLineTest, SlaveMovesOneRelayAndPrefixesFollowIt) {
    EXPECT_EQ(line_.execute("@17 slave 18"), "ok");
    EXPECT_TRUE(ask(line_, readVersion(17), t0_).empty());
    EXPECT_EQ(ask(line_, readVersion(18), t0_), versionReply(18, 25));
    EXPECT_EQ(line_.execute("@18 get 203"), "ok 25");
}

// The same request is sent three times and only the client speed differs, so the speed alone
// decides whether it is answered.
TEST_F(RelayLineTest, AFixedSpeedIgnoresClientsAtOtherSpeeds) {
    RelayLine line = makeLine(14400);
    EXPECT_TRUE(ask(line, readVersion(17), t0_, 9600).empty());
    EXPECT_TRUE(ask(line, readVersion(17), t0_, 19200).empty());
    EXPECT_EQ(ask(line, readVersion(17), t0_, 14400), versionReply(17, 25));
}

// Three relays share the line, yet a frame must leave one entry, not three. A frame for address 9,
// which none of them has, is still logged once.
TEST_F(RelayLineTest, LogsEachFrameOnceFromTheRelayItWasFor) {
    EXPECT_EQ(line_.execute("log on"), "ok");
    ask(line_, readVersion(17), t0_);
    ask(line_, readVersion(9), t0_);
    ask(line_, readVersion(200), t0_);
    auto log = line_.takeLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("addr=17 fn=3 reg=203 count=1 answer=reply"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("addr=9 fn=3 reg=203 count=1 answer=none why=other-address"), std::string::npos) << log[1];
    EXPECT_NE(log[2].find("addr=200 fn=3 reg=203 count=1 answer=reply"), std::string::npos) << log[2];
    EXPECT_EQ(line_.execute("@17 log off"), "ok") << "the log is the line's";
    ask(line_, readVersion(3), t0_);
    // Empty for two reasons: the earlier takeLog() removed its entries, and logging was off for
    // the last request.
    EXPECT_TRUE(line_.takeLog().empty());
}

TEST(SimulatorOptionsRelays, ParsesRelaysAndRefusesMistakes) {
    SimulatorOptions options;
    std::string error;
    // Covers both spellings, the value as its own argument and after an equals sign.
    ASSERT_TRUE(options.parse({"--model", "VKP417", "--firmware", "25", "--relay", "5", "--relay", "17:VKP417L",
                               "--relay=200:VKP417L:28", "--speed", "14400"},
                              error))
        << error;
    auto relays = options.lineRelays();
    ASSERT_EQ(relays.size(), 3u);
    // Relay 5 names neither model nor firmware and takes both from the general options. Relay 17
    // names its own model, so the general firmware 25 does not carry over to it.
    EXPECT_EQ(relays[0].address, 5);
    EXPECT_EQ(relays[0].model, "VKP417");
    EXPECT_EQ(relays[0].firmware, 25);
    EXPECT_EQ(relays[1].model, "VKP417L");
    EXPECT_EQ(relays[1].firmware, 0) << "the newest of its own model";
    EXPECT_EQ(relays[2].firmware, 28);
    EXPECT_EQ(options.speed, 14400u);

    // Without any --relay the line still gets one relay, built from --address and the default
    // model.
    SimulatorOptions single;
    ASSERT_TRUE(single.parse({"--address", "9"}, error));
    ASSERT_EQ(single.lineRelays().size(), 1u);
    EXPECT_EQ(single.lineRelays()[0].address, 9);
    EXPECT_EQ(single.lineRelays()[0].model, "VKP417L");

    // Each list holds one mistake: a number out of range, an unknown or empty part, a part too
    // many, a sign, or an address given twice. 261 is 5 + 256 and must not pass as 5.
    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--relay", "0"}, {"--relay", "248"}, {"--relay", "5:VKP999"}, {"--relay", "5:"},
          {"--relay", "5:VKP417:x"}, {"--relay", "5:VKP417:25:1"}, {"--relay", ""}, {"--relay", "5", "--relay", "5"},
          {"--relay", "+5"}, {"--relay", "261"}, {"--address", "0"}, {"--address", "+9"}, {"--address", "300"},
          {"--speed", "0"}, {"--speed", "fast"}}) {
        SimulatorOptions o;
        SCOPED_TRACE(bad.back());
        EXPECT_FALSE(o.parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
