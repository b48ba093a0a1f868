/*
 * Drives a simulated relay through the byte stream a serial client would see and checks replies,
 * their timing, injected faults, text commands and the request log. Time is a parameter: a test
 * passes moments counted from a fixed start, so microsecond limits are checked without waiting.
 * Bytes go in through receive(), serve() turns finished requests into replies, takeDue() hands
 * over what has left the line by then, and nextEvent() names the next moment worth a call.
 * Register values, faults and logging persist inside one simulator, so the order of steps within a
 * test matters.
 */
#include "Simulator.h"
#include "TestRelay.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Bytes = Simulator::Bytes;

// Slave 1, function 3, one register from 203. The two bytes after the function are the register
// number, high byte first, and the next two the count.
const Bytes kReadVersion = RtuFrameHandler::withCrc({1, 3, 0, 203, 0, 1});
// Two data bytes holding 30, the firmware number the fixture gives its relay.
const Bytes kVersionReply = RtuFrameHandler::withCrc({1, 3, 2, 0, 30});

class SimulatorTest : public testing::Test {
protected:
    // Must stay declared before sim_: members are initialised in declaration order and sim_ starts
    // its clock from t0_.
    Simulator::Clock::time_point t0_ = Simulator::Clock::now();
    Simulator sim_{TestRelay::relay(Scenario::Idle, 30), 1, true, t0_};

    // One exchange at a single instant: the request goes in, is served, and whatever is due at
    // that moment comes back. receive() gets no line speed here, so the request counts as whole at
    // once even when lineSpeed paces the reply. An empty result means nothing is due yet, which is
    // not the same as no answer; the tests of late and paced replies fetch the rest with
    // takeDue().
    Bytes ask(const Bytes& request, Simulator::Clock::duration at, std::uint32_t lineSpeed = 0) {
        sim_.receive(request.data(), request.size(), t0_ + at);
        sim_.serve(t0_ + at, lineSpeed);
        return sim_.takeDue(t0_ + at);
    }
};

TEST_F(SimulatorTest, AnswersAtOnceWithoutFaults) { EXPECT_EQ(ask(kReadVersion, 0ms), kVersionReply); }

// A new fault replaces the one before: "crc" ends the silence, and the exception reply carries
// address 1 again after "address 9". That address fault changes just the reply, since the relay
// still answers requests to slave 1 while it is on.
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

// With no line speed the whole reply falls due in one moment: nothing at 199 ms, 7 bytes at 200
// ms. nextEvent() must give that moment, or a caller sleeping until then would wake at the wrong
// time.
TEST_F(SimulatorTest, LateRepliesComeWhenDue) {
    EXPECT_EQ(sim_.execute("late 200"), "ok");
    EXPECT_TRUE(ask(kReadVersion, 0ms).empty());
    EXPECT_EQ(sim_.nextEvent(), t0_ + 200ms);
    EXPECT_TRUE(sim_.takeDue(t0_ + 199ms).empty());
    EXPECT_EQ(sim_.takeDue(t0_ + 200ms), kVersionReply);
}

// takeDue() removes what it returns, so the sizes below count new bytes and add up to the reply: 1
// + 9 + 14 + 1 = 25, which is 3 head bytes, 20 data bytes and 2 CRC bytes. Character n is due at
// 4010.4 + n * 1145.8 us; the tenth, for example, at 15468.7 us, just before the check at 15469.
TEST_F(SimulatorTest, LineTimePacesEachCharacter) {
    Bytes request = RtuFrameHandler::withCrc({1, 3, 0, 100, 0, 10});
    Bytes first = ask(request, 0ms, 9600);
    EXPECT_TRUE(first.empty());
    // The line turned round after 3.5 characters of silence (4.0104 ms), then 25 reply characters of 11 bits
    // at 9600 bit/s: 1.1458 ms each, 28.65 ms in all.
    EXPECT_EQ(sim_.takeDue(t0_ + 5156us).size(), 0u);
    EXPECT_EQ(sim_.takeDue(t0_ + 5157us).size(), 1u);
    EXPECT_EQ(sim_.takeDue(t0_ + 15469us).size(), 9u);
    EXPECT_EQ(sim_.takeDue(t0_ + 32656us).size(), 14u);
    EXPECT_EQ(sim_.takeDue(t0_ + 32657us).size(), 1u);
}

// Both ways paced: the reply starts only once the request's last character would have arrived.
TEST_F(SimulatorTest, LineTimePacesTheRequestToo) {
    // Here the speed goes to receive() as well, so the 8 characters arrive one after another, the
    // last at 8 * 1,145,833 ns = 9,166,664 ns.
    sim_.receive(kReadVersion.data(), kReadVersion.size(), t0_, 9600);
    // 8 request characters: 9.167 ms; 3.5 characters of silence: 4.010 ms; then 7 reply characters: 8.021 ms.
    for (auto at : {0us, 1145us, 9166us}) {
        // Served before the request is whole. takeDue() then looks a full second ahead, so a reply
        // queued too early would show up however late it was due.
        sim_.serve(t0_ + at, 9600);
        EXPECT_TRUE(sim_.takeDue(t0_ + 1s).empty()) << "nothing answered at " << at.count() << " us";
    }
    EXPECT_EQ(sim_.nextEvent(), t0_ + 9'166'664ns) << "when the request is whole";
    // The reply is timed from the request's end, not from this call: 9166.664 + 4010.415 + 7 *
    // 1145.833 = 21197.9 us, so the last character is there at 21198 us. Counted from 9167 us it
    // would come at 21198.2 us and miss that check.
    sim_.serve(t0_ + 9167us, 9600);
    EXPECT_EQ(sim_.takeDue(t0_ + 21197us).size(), 6u);
    EXPECT_EQ(sim_.takeDue(t0_ + 21198us).size(), 1u);
}

// Commands and bus requests work on the same registers: what "set" stores is what the next read
// returns. Alarm 3 shows up in register 241 as 4, which is bit 2, and its value 45 in register
// 302. It has to be cleared before "motor start" is accepted, so the steps cannot be reordered
// freely.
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
    // The model moves on when it is told the time; the 5 s let the start run its course before
    // register 240 is read.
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
    // Joins two registers into one count, 98 as the high byte and 99 as the low one, so a carry
    // out of register 99 between two readings does no harm. substr(3) drops the "ok " of the
    // answer; an error answer would make stoi throw and fail the test.
    auto minutes = [this] { return std::stoi(sim_.execute("get 98").substr(3)) * 256 + std::stoi(sim_.execute("get 99").substr(3)); };
    int before = minutes();
    sim_.advance(t0_ + 600s);
    EXPECT_EQ(minutes() - before, 10);
}

// Builds the 8-byte frame shared by functions 3 and 6: for a read, value is the number of
// registers, for a write the new content. Both numbers go high byte first, so register 300 becomes
// 1, 44.
Bytes request(std::uint8_t address, std::uint8_t function, int reg, int value) {
    return RtuFrameHandler::withCrc({address, function, static_cast<std::uint8_t>(reg >> 8),
                                     static_cast<std::uint8_t>(reg & 0xFF), static_cast<std::uint8_t>(value >> 8),
                                     static_cast<std::uint8_t>(value & 0xFF)});
}

// One frame sent to the simulator and the log line it must cause; what names the case in a failure
// message.
struct Logged {
    const char* what;
    Bytes frame;
    std::string fields; // what the line holds between the time stamp and rx=
};

TEST_F(SimulatorTest, RequestLogDescribesEveryFrame) {
    EXPECT_EQ(sim_.execute("log on"), "ok");
    Bytes badCrc = kReadVersion;
    // One flipped bit in the CRC leaves the rest readable, so the log can still show the fields of
    // the frame it rejects.
    badCrc.back() ^= 1;
    const Logged cases[] = {
        {"read", kReadVersion, "addr=1 fn=3 reg=203 count=1 answer=reply"},
        {"write", request(1, 6, 153, 20), "addr=1 fn=6 reg=153 value=20 answer=reply"},
        {"write refused", request(1, 6, 153, 601), "addr=1 fn=6 reg=153 value=601 answer=exception code=3"},
        {"another function", RtuFrameHandler::withCrc({1, 16, 0, 153, 0, 1, 2, 0, 20}),
         "addr=1 fn=16 answer=exception code=1"},
        {"bad CRC", badCrc, "addr=1 fn=3 reg=203 count=1 answer=none why=crc"},
        {"another slave", request(2, 3, 203, 1), "addr=2 fn=3 reg=203 count=1 answer=none why=other-address"},
        {"broadcast", request(0, 6, 153, 20), "addr=0 fn=6 reg=153 value=20 answer=none why=broadcast"},
        {"too short", Bytes{1, 3}, "addr=1 fn=3 answer=none why=short"},
    };
    auto at = 0ms;
    for (const Logged& c : cases) {
        SCOPED_TRACE(c.what);
        // The gap keeps the frames apart: without it a short or odd frame would run together with
        // the next one.
        at += 100ms;
        // A whole 8-byte request is taken at once, anything else after the 10 ms pause that ends it.
        bool whole = c.frame.size() == 8 && RtuFrameHandler::crcOk(c.frame) && (c.frame[1] == 3 || c.frame[1] == 6);
        auto taken = at + (whole ? 0ms : 10ms);
        sim_.receive(c.frame.data(), c.frame.size(), t0_ + at);
        sim_.serve(t0_ + taken);
        Bytes reply = sim_.takeDue(t0_ + taken);
        auto log = sim_.takeLog();
        ASSERT_EQ(log.size(), 1u);
        // The stamp is the moment the frame was taken, in milliseconds since the simulator's
        // start: 100 for the first case, 810 for the eighth, which waits out its pause. tx=
        // appears just when something was sent.
        std::string expected = "req t=" + std::to_string(taken.count()) + " " +
                               c.fields + " rx=" + RequestLog::hex(c.frame) +
                               (reply.empty() ? "" : " tx=" + RequestLog::hex(reply));
        EXPECT_EQ(log[0], expected);
    }
    EXPECT_EQ(RequestLog::hex({0x01, 0xAB, 0x0F}), "01ab0f");

    // An overlong run is logged by its length, without address fields or an rx= dump, so noise on
    // the line cannot flood the log.
    Bytes run(300, 0x55);
    sim_.receive(run.data(), run.size(), t0_ + 2s);
    sim_.serve(t0_ + 2s + 20ms);
    EXPECT_EQ(sim_.takeLog(), std::vector<std::string>{"req t=2020 answer=none why=too-long length=300"});

    EXPECT_EQ(sim_.execute("log off"), "ok");
    EXPECT_EQ(ask(kReadVersion, 3s), kVersionReply);
    EXPECT_TRUE(sim_.takeLog().empty());
}

// A fault command, the command that ends it, and the exchange expected in between. logged is a
// fragment to look for in the log line, not the whole line.
struct Faulted {
    const char* command;
    const char* end;
    Bytes request;
    Bytes reply; // empty: none
    const char* logged;
};

// The cases share one simulator, so their order counts: the reads expect 10 in register 153 and
// must run before the two writes change it. Clamp comes last because the checks after the loop
// look for the 30 it leaves.
TEST_F(SimulatorTest, RegisterFaultsHitTheirRegistersOnly) {
    // Reads registers 150 to 153, holding 6, 10, 50 and 10. A fault on one of them is enough to
    // affect the whole reply. "fewer 3", for instance, leaves 4 - 3 = 1 register, with a byte
    // count of 2 and a matching CRC.
    const Bytes readSettings = request(1, 3, 150, 4);
    const Bytes settingsReply = RtuFrameHandler::withCrc({1, 3, 8, 0, 6, 0, 10, 0, 50, 0, 10});
    Bytes corrupted = settingsReply;
    corrupted.back() ^= 0xA5;
    const Faulted cases[] = {
        {"fault 152 exception 4", "fault 152 exception off", readSettings, RtuFrameHandler::exceptionReply(1, 3, 4), "faults=exception"},
        {"fault 153 silence", "fault 153 silence off", readSettings, {}, "why=silence faults=silence"},
        {"fault 150-151 crc", "fault 150-151 crc off", readSettings, corrupted, "faults=crc"},
        {"fault 151 function 4", "fault 151 function off", readSettings, RtuFrameHandler::withCrc({1, 4, 8, 0, 6, 0, 10, 0, 50, 0, 10}),
         "faults=function"},
        {"fault 150 truncate 5", "fault 150 truncate off", readSettings, Bytes(settingsReply.begin(), settingsReply.begin() + 5),
         "faults=truncate"},
        {"fault 150 fewer 3", "fault 150 fewer off", readSettings, RtuFrameHandler::withCrc({1, 3, 2, 0, 6}), "faults=fewer"},
        {"fault 153 echo 7", "fault 153 echo off", request(1, 6, 153, 20), request(1, 6, 153, 7), "faults=echo"},
        {"fault 153 clamp 30", "fault 153 clamp off", request(1, 6, 153, 20), request(1, 6, 153, 20), "faults=clamp"},
    };
    EXPECT_EQ(sim_.execute("log on"), "ok");
    for (const Faulted& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(sim_.execute(c.command), "ok");
        EXPECT_EQ(ask(c.request, 0ms), c.reply);
        auto log = sim_.takeLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.logged), std::string::npos) << log[0];
        // Checked while the fault is still on: register 203, and 154 and 155 right behind the
        // faulted range, must answer normally. Two registers make 3 + 4 + 2 = 9 bytes.
        EXPECT_EQ(ask(kReadVersion, 0ms), kVersionReply) << "the rest of the map";
        EXPECT_EQ(ask(request(1, 3, 154, 2), 0ms).size(), 9u) << "the next registers";
        // Drops the log lines of the two checks above, so the next case again finds exactly one.
        sim_.takeLog();
        ASSERT_EQ(sim_.execute(c.end), "ok");
    }
    // The clamped write was echoed as 20, yet 30 was stored: a client notices this fault by
    // reading back, not from the reply.
    EXPECT_EQ(sim_.execute("get 153"), "ok 30") << "clamped";
    EXPECT_EQ(ask(readSettings, 0ms), RtuFrameHandler::withCrc({1, 3, 8, 0, 6, 0, 10, 0, 50, 0, 30}));
}

// Register faults add up and are removed by kind and range. Ending crc leaves function 4 in force;
// ending silence for 150-300 splits the range 100-300, so 203 answers again, still with function
// 4, while 147 stays silent. Both "fault off" and "normal" clear whatever is left.
TEST_F(SimulatorTest, EachRegisterFaultEndsOnItsOwn) {
    ASSERT_EQ(sim_.execute("fault 203 crc"), "ok");
    ASSERT_EQ(sim_.execute("fault 203 function 4"), "ok");
    ASSERT_EQ(sim_.execute("fault 203 crc off"), "ok");
    EXPECT_EQ(ask(kReadVersion, 0ms), RtuFrameHandler::withCrc({1, 4, 2, 0, 30}));
    ASSERT_EQ(sim_.execute("fault 100-300 silence"), "ok");
    ASSERT_EQ(sim_.execute("fault 150-300 silence off"), "ok");
    EXPECT_EQ(ask(kReadVersion, 0ms), RtuFrameHandler::withCrc({1, 4, 2, 0, 30}));
    EXPECT_TRUE(ask(request(1, 3, 147, 1), 0ms).empty());
    ASSERT_EQ(sim_.execute("fault off"), "ok");
    EXPECT_EQ(ask(kReadVersion, 0ms), kVersionReply);
    EXPECT_EQ(ask(request(1, 3, 147, 1), 0ms).size(), 7u);
    ASSERT_EQ(sim_.execute("fault 203 exception 2"), "ok");
    ASSERT_EQ(sim_.execute("normal"), "ok");
    EXPECT_EQ(ask(kReadVersion, 0ms), kVersionReply);
}

// Unlike the "address" fault, "slave" changes the address the relay listens to. It is a setting
// and not a fault, so "normal" leaves it at 5.
TEST_F(SimulatorTest, SlaveChangesTheRelaysOwnAddress) {
    EXPECT_EQ(sim_.execute("slave 5"), "ok");
    EXPECT_TRUE(ask(kReadVersion, 0ms).empty());
    EXPECT_EQ(ask(request(5, 3, 203, 1), 0ms), RtuFrameHandler::withCrc({5, 3, 2, 0, 30}));
    EXPECT_EQ(sim_.execute("normal"), "ok");
    EXPECT_EQ(ask(request(5, 3, 203, 1), 0ms), RtuFrameHandler::withCrc({5, 3, 2, 0, 30}));
}

// Half-duplex: a request that comes while the reply is on the line is missed, not queued behind it.
TEST_F(SimulatorTest, ARequestWhileSendingIsMissed) {
    EXPECT_EQ(sim_.execute("log on"), "ok");
    // 25 characters: 28.65 ms on the line after 4.01 ms of silence
    EXPECT_TRUE(ask(request(1, 3, 100, 10), 0ms, 9600).empty());
    // At 14 ms the first reply is partly out: 4.010 + 8 * 1.146 = 13.18 ms for the eighth
    // character, 14.32 ms for the ninth. The missed write must neither cut off the remaining 17
    // nor change register 153.
    EXPECT_EQ(ask(request(1, 6, 153, 20), 14ms, 9600).size(), 8u) << "what went out of the first reply by then";
    EXPECT_EQ(sim_.takeDue(t0_ + 1s).size(), 25u - 8u) << "the rest of it, and nothing for the write";
    auto log = sim_.takeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("reg=153 value=20 answer=none why=busy"), std::string::npos) << log[1];
    EXPECT_EQ(sim_.execute("get 153"), "ok 10");
    // The first reply ended at 32.66 ms, so at 40 ms the same write is taken and carried out.
    EXPECT_TRUE(ask(request(1, 6, 153, 20), 40ms, 9600).empty());
    EXPECT_EQ(sim_.takeDue(t0_ + 1s), request(1, 6, 153, 20)) << "the line is free again";
    EXPECT_EQ(sim_.execute("get 153"), "ok 20");

    // A reply that is still waiting keeps the relay busy too: the answer to the first request is
    // due at 3.1 s, so the one at 3.05 s is lost even without a line speed.
    EXPECT_EQ(sim_.execute("late 100"), "ok");
    EXPECT_TRUE(ask(kReadVersion, 3s).empty());
    EXPECT_TRUE(ask(kReadVersion, 3s + 50ms).empty());
    EXPECT_EQ(sim_.takeDue(t0_ + 4s), kVersionReply) << "one reply, the second request was missed";
}

// Expected times at one speed, cut to whole nanoseconds. At 9600 bit/s a character takes 11 / 9600
// s = 1,145,833 ns, and the silence is 3.5 times that cut value, 4,010,415 ns. The equality checks
// in the test depend on the same rounding.
struct PacedCase {
    const char* name;
    std::uint32_t speed;
    std::chrono::nanoseconds character; // 11 bits
    std::chrono::nanoseconds silence;   // 3.5 characters, 1.75 ms above 19200 bit/s
};

const PacedCase kPacedCases[] = {
    {"1200 bit/s", 1200, 9'166'666ns, 32'083'331ns},
    {"9600 bit/s", 9600, 1'145'833ns, 4'010'415ns},
    {"19200 bit/s", 19200, 572'916ns, 2'005'206ns},
    {"38400 bit/s", 38400, 286'458ns, 1'750'000ns},
    {"115200 bit/s", 115200, 95'486ns, 1'750'000ns},
};

// On a paced line the reply's first character starts a frame silence after the request's last one, and the
// reply's characters follow one another without a pause.
TEST(SimulatorLine, APacedReplyKeepsTheFrameSilenceAndNoPauseInside) {
    const Bytes readCurrents = request(1, 3, 100, 10); // 25 reply characters
    for (const PacedCase& c : kPacedCases) {
        SCOPED_TRACE(c.name);
        const auto t0 = Simulator::Clock::now();
        Simulator sim(TestRelay::relay(), 1, true, t0);
        sim.receive(readCurrents.data(), readCurrents.size(), t0, c.speed);
        const auto end = sim.nextEvent().value();
        EXPECT_EQ(end - t0, c.character * 8) << "the request's last character";
        sim.serve(end, c.speed);
        std::size_t received = 0;
        auto previous = end;
        // Jumps from one due moment to the next until nothing is pending, as a caller sleeping on
        // nextEvent() would. After the first character, a gap of up to 1.5 characters passes.
        for (auto due = sim.nextEvent(); due; due = sim.nextEvent()) {
            received += sim.takeDue(*due).size();
            if (received == 1)
                EXPECT_EQ(*due - end, c.silence + c.character) << "the silence, then the first character";
            else
                EXPECT_LE(*due - previous, c.character * 3 / 2) << "character " << received;
            previous = *due;
        }
        EXPECT_EQ(received, 25u);
    }
}

// Two halves of one request with a pause between them, and whether the relay still answers. Even
// the pause of 3 characters is shorter than the 3.5 that end a frame, so the halves remain one
// broken request and leave one log line.
struct BreakCase {
    const char* name;
    std::uint32_t speed;
    std::chrono::nanoseconds pause; // between the request's fourth and fifth characters
    bool answered;
};

// 1.5 characters: 1.719 ms at 9600 bit/s; 750 us above 19200 bit/s.
const BreakCase kBreakCases[] = {
    {"9600 bit/s, a pause of 1.4 characters", 9600, 1'604'166ns, true},
    {"9600 bit/s, a pause of 1.6 characters", 9600, 1'833'333ns, false},
    {"9600 bit/s, a pause of 3 characters", 9600, 3'437'499ns, false},
    {"38400 bit/s, a pause of 700 us", 38400, 700us, true},
    {"38400 bit/s, a pause of 800 us", 38400, 800us, false},
};

// A request that pauses for more than 1.5 characters inside has broken off: the relay drops it.
TEST(SimulatorLine, ARequestThatBreaksOffIsDropped) {
    const Bytes readVersion = kReadVersion;
    for (const BreakCase& c : kBreakCases) {
        SCOPED_TRACE(c.name);
        const auto t0 = Simulator::Clock::now();
        Simulator sim(TestRelay::relay(Scenario::Idle, 30), 1, true, t0);
        sim.setLogging(true);
        const auto character = std::chrono::nanoseconds(11'000'000'000LL / c.speed);
        sim.receive(readVersion.data(), 4, t0, c.speed); // the fourth character in at 4 characters
        // Handed over at 3 characters plus the pause, so the fifth character is in at 4 characters
        // plus the pause. The pause thus runs from the arrival of one character to the arrival of
        // the next.
        sim.receive(readVersion.data() + 4, 4, t0 + character * 3 + c.pause, c.speed);
        // Served once, long after both halves came: the break has to be found from the arrival
        // times kept by receive(), not from when serve() is called.
        sim.serve(t0 + 1s, c.speed);
        EXPECT_EQ(sim.takeDue(t0 + 2s), c.answered ? kVersionReply : Bytes{});
        const auto log = sim.takeLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.answered ? "answer=reply" : "answer=none why=broken"), std::string::npos) << log[0];
    }
}

} // namespace
