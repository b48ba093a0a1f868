// The simulator as a test instrument, driven as a process through real masters: the request log against
// the frames the panel's link library sent, register faults, the relay's own address, and a line that
// never waits for standard output.
#include "ModbusMaster.h"
#include "RequestLog.h"
#include "RtuFrameHandler.h"
#include "SimulatorProcess.h"
#include "TestEnvironment.h"
#include "VKP417DLL.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/wait.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Splits a log line at white space and keeps the words with "=": "req t=5 reg=203" gives t "5" and
// reg "203", and "req" is left out. Asking the map for a missing field gives an empty string, so a
// comparison fails instead of crashing.
std::map<std::string, std::string> fields(const std::string& logLine) {
    std::map<std::string, std::string> out;
    std::istringstream in(logLine);
    for (std::string word; in >> word;)
        if (auto eq = word.find('='); eq != std::string::npos)
            out[word.substr(0, eq)] = word.substr(eq + 1);
    return out;
}

// `reply` stays empty when the attempt got no answer.
struct Attempt {
    Bytes request, reply;
};
// Global because the hook is a plain function with no argument for the test's own data; SetUp()
// empties it so that attempts of an earlier test don't count.
std::vector<Attempt> traced;

// Copies the bytes, so the later comparison doesn't depend on the library's buffers.
void trace(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t* reply,
           std::int32_t replyLength, std::int32_t) {
    traced.push_back({Bytes(request, request + requestLength), Bytes(reply, reply + replyLength)});
}

// Every test gets its own simulator process, but the library is reached through free functions, so
// its port is opened and closed around each test. TearDown() runs before `sim` is destroyed: the
// port is closed while the simulator still exists.
class PanelLinkOnInstrument : public testing::Test {
protected:
    SimulatorProcess sim;
    void SetUp() override {
        traced.clear();
        dll_SetTimeOuts(200, 200);
        ASSERT_EQ(dll_comOpen(sim.link().toStdU16String().c_str(), 1, 0, 2, 0), 1);
    }
    void TearDown() override {
        // Removed here as well as in the test, because a failed ASSERT leaves the test before its
        // own call.
        dll_SetTraceHook(nullptr);
        dll_comClose();
    }
    // Folds both results into one number: the register's value on success, otherwise the library's
    // code made negative, so code 7 comes back as -7.
    static std::int32_t read(std::uint32_t reg, std::int32_t tries = 1) {
        std::int32_t value = 0;
        return dll_Function03(1, reg, &value, tries) == 1 ? value : -value;
    }
};

// Two reads, one write and two attempts at the silent register 147 make five frames. Log and hook
// record them independently, and the commands sent to the simulator in between must not appear in
// either.
TEST_F(PanelLinkOnInstrument, RequestLogShowsEveryFrameTheMasterSent) {
    ASSERT_EQ(sim.command("log on"), "ok");
    ASSERT_EQ(sim.command("fault 147 silence"), "ok");
    dll_SetTraceHook(trace);
    EXPECT_EQ(read(203), 30);
    std::int32_t count = 10, values[15];
    EXPECT_EQ(dll_Function03_mult(1, 100, &count, values, 15, 1), 1);
    std::int32_t value = 60;
    EXPECT_EQ(dll_Function06(1, 184, &value, 1), 1);
    EXPECT_EQ(read(147, 2), -7) << "no answer to either attempt";
    dll_SetTraceHook(nullptr);
    ASSERT_EQ(sim.command("get 184"), "ok 60");

    std::vector<std::string> log = sim.requestLog();
    // The sizes are asserted first because the loop indexes both lists with the same i.
    ASSERT_EQ(log.size(), traced.size());
    ASSERT_EQ(log.size(), 5u);
    long previous = -1;
    for (std::size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(log[i]);
        auto f = fields(log[i]);
        EXPECT_EQ(f["rx"], RequestLog::hex(traced[i].request));
        // A silent attempt has no reply to compare; its log line is checked by "why" and "faults"
        // further down.
        if (!traced[i].reply.empty()) {
            EXPECT_EQ(f["tx"], RequestLog::hex(traced[i].reply));
        }
        EXPECT_EQ(f["addr"], "1");
        long t = std::stol(f["t"]);
        EXPECT_GE(t, previous);
        previous = t;
    }
    EXPECT_EQ(fields(log[1])["count"], "10");
    EXPECT_EQ(fields(log[2])["value"], "60");
    for (std::size_t i : {3u, 4u}) {
        EXPECT_EQ(fields(log[i])["why"], "silence");
        EXPECT_EQ(fields(log[i])["faults"], "silence");
    }
    // The library waits 200 ms before its second attempt, as set in SetUp(); 190 leaves a little
    // room for timing.
    EXPECT_GE(std::stol(fields(log[4])["t"]) - std::stol(fields(log[3])["t"]), 190)
        << "the attempt's wait between";
}

struct LinkFault {
    const char* command;
    const char* end;
    std::uint32_t reg;
    bool write;
    std::int32_t code; // the library's result code
};

// Each fault is set, seen through the library, then ended, and the same call must succeed again. A
// truncated reply gives the same code 7 as no reply at all. The CRC case reads 112, inside the
// range 110-119, to show that a fault covers more than its first register.
TEST_F(PanelLinkOnInstrument, RegisterFaultsReachTheLibraryWithItsCodes) {
    const LinkFault faults[] = {
        {"fault 110 exception 4", "fault 110 exception off", 110, false, 5},
        {"fault 110-119 crc", "fault 110-119 crc off", 112, false, 3},
        {"fault 110 function 4", "fault 110 function off", 110, false, 4},
        {"fault 110 truncate 6", "fault 110 truncate off", 110, false, 7},
        {"fault 110 silence", "fault 110 silence off", 110, false, 7},
        {"fault 184 echo 7", "fault 184 echo off", 184, true, 6},
    };
    for (const LinkFault& f : faults) {
        SCOPED_TRACE(f.command);
        ASSERT_EQ(sim.command(f.command), "ok");
        // Carries data both ways: the number to write goes in, and after a failure the result code
        // comes out. That is why it is set to 60 again before the second call.
        std::int32_t value = 60;
        std::int32_t result =
            f.write ? dll_Function06(1, f.reg, &value, 1) : dll_Function03(1, f.reg, &value, 1);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(value, f.code);
        EXPECT_EQ(read(203), 30) << "the rest of the map answers";
        ASSERT_EQ(sim.command(f.end), "ok");
        value = 60;
        EXPECT_EQ(f.write ? dll_Function06(1, f.reg, &value, 1) : dll_Function03(1, f.reg, &value, 1), 1);
    }

    // The read covers 100 to 109 and so only overlaps the faulty range, which is enough to spoil
    // the whole reply.
    ASSERT_EQ(sim.command("fault 105-109 fewer 3"), "ok");
    std::int32_t count = 10, values[15];
    EXPECT_EQ(dll_Function03_mult(1, 100, &count, values, 15, 1), 0);
    EXPECT_EQ(count, 0) << "fewer registers than asked: a failed read, not a shorter one";
    // The library sees a normal echo of 60, so only "get" reveals that 30 was stored.
    ASSERT_EQ(sim.command("fault 184 clamp 30"), "ok");
    std::int32_t value = 60;
    EXPECT_EQ(dll_Function06(1, 184, &value, 1), 1) << "echoed as asked";
    EXPECT_EQ(sim.command("get 184"), "ok 30") << "stored as clamped";
}

TEST(SimulatorInstrument, LibmodbusMeetsRegisterFaultsAndTheNewAddress) {
    SimulatorProcess sim;
    ModbusMaster master(sim.link(), 9600, 1, 500);
    ASSERT_EQ(sim.command("fault 150-153 exception 4"), "ok");
    int error = 0;
    master.read(150, 4, &error);
    EXPECT_EQ(error, EMBXSFAIL);
    // Registers 154 and 155 lie just past the faulty range and must still answer.
    EXPECT_EQ(master.read(154, 2).size(), 2u);
    // Register 153 now has two faults. Ending the exception must leave the CRC fault in place, so
    // reading 150 to 153 still fails while 150 to 152 is answered.
    ASSERT_EQ(sim.command("fault 153 crc"), "ok");
    ASSERT_EQ(sim.command("fault 150-153 exception off"), "ok");
    master.read(150, 4, &error);
    EXPECT_EQ(error, EMBBADCRC);
    EXPECT_EQ(master.read(150, 3), (std::vector<std::uint16_t>{6, 10, 50})) << "whole amperes";

    ASSERT_EQ(sim.command("fault off"), "ok");
    ASSERT_EQ(sim.command("slave 9"), "ok");
    // A relay with another address stays silent, so the old address ends in a timeout and not in
    // an exception.
    master.read(203, 1, &error);
    EXPECT_EQ(error, ETIMEDOUT);
    ModbusMaster nine(sim.link(), 9600, 9, 500);
    EXPECT_EQ(nine.read(203, 1, &error), std::vector<std::uint16_t>{30}) << modbus_strerror(error);
    EXPECT_EQ(nine.write(153, 20), 0);
}

TEST(SimulatorInstrument, ReleasedRegistersFollowTheRelayAndSetting193GatesCommands) {
    SimulatorProcess sim;
    ModbusMaster master(sim.link());
    EXPECT_EQ(master.read(126, 3), (std::vector<std::uint16_t>{65535, 65535, 65535})) << "no timer runs";
    for (const char* reg : {"203", "237", "123", "300"}) {
        SCOPED_TRACE(reg);
        // The relay's own value is kept before "set" overrides it; after "release" both the
        // command line and the wire must show it again. substr(3) below cuts off "ok ", so "ok 30"
        // gives 30.
        std::string own = sim.command(std::string("get ") + reg);
        ASSERT_EQ(sim.command(std::string("set ") + reg + " 19"), "ok");
        EXPECT_EQ(master.read(std::stoi(reg), 1), std::vector<std::uint16_t>{19});
        ASSERT_EQ(sim.command(std::string("release ") + reg), "ok");
        EXPECT_EQ(sim.command(std::string("get ") + reg), own);
        EXPECT_EQ(master.read(std::stoi(reg), 1),
                  std::vector<std::uint16_t>{static_cast<std::uint16_t>(std::stoi(own.substr(3)))});
    }
    // With 193 at 0 both command writes to 237 are refused as an illegal function and 241 stays at
    // 1. With 193 back at 1, writing 55 is accepted and 241 drops to 0. The write to 193 itself is
    // accepted while commands are barred, or they could not be allowed again.
    ASSERT_EQ(sim.command("alarm 1"), "ok");
    EXPECT_EQ(master.write(193, 0), 0);
    EXPECT_EQ(master.write(237, 55), EMBXILFUN);
    EXPECT_EQ(master.write(237, 88), EMBXILFUN);
    EXPECT_EQ(sim.command("get 241"), "ok 1");
    EXPECT_EQ(master.write(193, 1), 0);
    EXPECT_EQ(master.write(237, 55), 0);
    EXPECT_EQ(sim.command("get 241"), "ok 0");
}

TEST(SimulatorInstrument, NumbersOutOfRangeAreRefusedAndHugeSettingsTripNothing) {
    SimulatorProcess sim;
    for (const char* line :
         {"get --9223372036854775808", "get --5", "set 16 0x-1", "get 99999999999999999999"})
        EXPECT_EQ(sim.command(line), "error: wrong arguments (try help)") << line;
    EXPECT_EQ(sim.command("set 150 65535"), "ok");
    EXPECT_EQ(sim.command("set 154 65535"), "ok");
    // Gives the relay a second to act on the huge settings before 241 is checked for an alarm.
    QThread::msleep(1000);
    ModbusMaster master(sim.link());
    EXPECT_EQ(master.read(150, 1), std::vector<std::uint16_t>{65535});
    EXPECT_EQ(sim.command("get 241"), "ok 0");
}

TEST(SimulatorInstrument, LogOptionWritesTheFile) {
    QString path = testenv::runtimeDir() + "/requests.log";
    SimulatorProcess sim({"--log", path});
    ModbusMaster master(sim.link());
    EXPECT_EQ(master.read(203, 1), std::vector<std::uint16_t>{30});
    EXPECT_EQ(sim.command("get 203"), "ok 30");
    EXPECT_TRUE(sim.requestLog().empty()) << "nothing of the log among the answers";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // One line, although 203 was asked for twice: the read over the line is logged, the "get"
    // command is not.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("req t=")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(" reg=203 count=1 answer=reply ")) << lines[0].toStdString();
}

// A half-duplex relay still sending its reply misses the next request and logs it; nothing queues.
TEST(SimulatorInstrument, ARequestWhileTheReplyIsOnTheLineIsMissed) {
    SimulatorProcess sim({"--line-speed", "300", "--log", "-"});
    ModbusMaster master(sim.link(), 9600, 1, 3000);
    // The reply is 5 bytes plus 2 for each of 30 registers, 65 in all; at 11 bits a character that
    // is 715 bits, or 2.38 s.
    master.sendRaw(RtuFrameHandler::withCrc({1, 3, 0, 100, 0, 30})); // 65 characters: 2.4 s at 300 bit/s
    QThread::msleep(200);
    master.sendRaw(RtuFrameHandler::withCrc({1, 6, 0, 153, 0, 20}));
    QThread::msleep(3000);
    // Still the old value: the missed write is logged with its 20 but changed nothing.
    EXPECT_EQ(sim.command("get 153"), "ok 10");
    auto log = sim.requestLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(fields(log[0])["answer"], "reply");
    EXPECT_EQ(fields(log[1])["why"], "busy") << log[1];
    EXPECT_EQ(fields(log[1])["value"], "20");
    // The long reply was never read by the master, so its bytes are thrown away before they can be
    // taken for the answer to the next write.
    modbus_flush(master.context());
    EXPECT_EQ(master.write(153, 20), 0) << "the line is free again";
}

// The simulator's standard output is a pipe that nobody reads.
class UnreadOutput {
public:
    UnreadOutput() {
        int in[2], out[2];
        // dup2 clears the close-on-exec flag on the copies, so the child keeps its standard input
        // and output but none of the original pipe ends.
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::string path = program("vkp417-sim").toStdString();
        const char* argv[] = {path.c_str(), "--seed", "5", "--scenario", "idle", nullptr};
        EXPECT_EQ(::posix_spawn(&pid_, path.c_str(), &actions, nullptr, const_cast<char**>(argv), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // The child's ends are closed on this side, which leaves the simulator as the writer of
        // its output: when it exits, a read here ends instead of waiting.
        input_ = in[1];
        output_ = out[0];
    }
    ~UnreadOutput() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        ::close(input_);
        ::close(output_);
    }
    // Expects one write to take everything: 5000 lines of 6 bytes are 30000 bytes, less than the
    // usual 64 KiB of a Linux pipe.
    void send(const std::string& text) {
        ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Waits until the simulator has taken everything sent (a slow build may still be working through it).
    void waitUntilInputTaken() {
        int waiting = 1;
        // FIONREAD gives the bytes still unread in the pipe. At most 3000 rounds of 10 ms, so a
        // stuck simulator holds the test for about 30 s.
        for (int i = 0; i < 3000 && ::ioctl(input_, FIONREAD, &waiting) == 0 && waiting > 0; ++i)
            QThread::msleep(10);
        QThread::msleep(300); // the last piece read is answered line by line
    }
    // The next line, waiting at most `limit`; empty when none came.
    std::string line(int limitMs = 20000) {
        std::string out;
        char c = 0;
        pollfd fd{output_, POLLIN, 0};
        // Reads single bytes so that nothing after the line's end is taken from the pipe. The
        // limit starts anew with each byte, and an empty result can also mean an empty line or a
        // closed pipe.
        while (::poll(&fd, 1, limitMs) > 0 && ::read(output_, &c, 1) == 1 && c != '\n')
            out += c;
        return out;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
};

TEST(SimulatorInstrument, AnUnreadStandardOutputNeverHoldsTheLine) {
    UnreadOutput sim;
    // The simulator's first line of output is the name of its link, which the master needs.
    std::string link = sim.line();
    ASSERT_FALSE(link.empty());
    constexpr int kLines = 5000;
    std::string bad;
    for (int i = 0; i < kLines; ++i)
        bad += "bogus\n";
    sim.send(bad); // 5000 answers of 34 bytes: far more than a pipe holds
    ModbusMaster master(QString::fromStdString(link), 9600, 1, 3000);
    int error = 0;
    EXPECT_EQ(master.read(203, 1, &error), std::vector<std::uint16_t>{30}) << modbus_strerror(error);
    sim.waitUntilInputTaken(); // so the answers have overfilled the output before anything reads it

    // Every answer either arrives or is counted in a "dropped N" line; an answer given while the output
    // was full is dropped too, so "get 203" goes once the output has been read empty.
    long answered = 0, dropped = 0;
    // "dropped 12" adds 12, the number after the 8 characters of "dropped "; a refusal adds 1, and
    // any other line adds nothing, so it would show up as a wrong total.
    auto count = [&](const std::string& line) {
        if (line.rfind("dropped ", 0) == 0)
            dropped += std::stol(line.substr(8));
        else
            answered += line == "error: unknown command (try help)";
    };
    // The first line may take the full 20 s; after that one second without output counts as read
    // empty.
    for (std::string line = sim.line(); !line.empty(); line = sim.line(1000))
        count(line);
    sim.send("get 203\n");
    // A "dropped" line may still come before the answer, so the lines on the way to "ok 30" are
    // counted too.
    for (std::string line = sim.line(); line != "ok 30"; line = sim.line()) {
        ASSERT_FALSE(line.empty()) << "the answer to get 203 never came";
        count(line);
    }
    // Without a drop the output was never full and the test would have proved nothing.
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(answered + dropped, kLines);
}

} // namespace
