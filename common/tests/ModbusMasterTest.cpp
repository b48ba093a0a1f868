// The line layer's Modbus master against a scripted device on a pseudo-terminal, once for each link library:
// every row is what the device does, the neutral outcome under each library's rules, and the result code that
// each library's exports make of it.
#include "DeviceLink.h"
#include "ModbusFrames.h"
#include "ModbusMaster.h"
#include "PanelMaster.h"
#include "SerialLine.h"
#include "VKP417DLL.h"
#include "VirtualSerialLine.h"
#include "tarvesk_io.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Kind = ModbusMaster::Outcome::Kind;

constexpr std::uint8_t kSlave = 1;
constexpr std::uint16_t kRegister = 203;
constexpr std::uint16_t kWritten = 0x1234;
constexpr std::uint32_t kBudget = 150;      // a reply that comes, comes at once
constexpr std::uint32_t kShortBudget = 30;  // for a device that keeps silent or stops halfway

struct Case {
    const char* what;
    bool write;                     // writes kWritten to kRegister, else reads it
    // Chunks of bytes, each with its own delay; an empty list is a device that keeps silent.
    VirtualSerialLine::Reply reply; // what the device sends for every request
    std::uint32_t budget;
    // The same bytes can end differently under the two rule sets, as the last two rows of kCases
    // show, so each has its own expectation.
    Kind underPanelRules;
    Kind underDeviceRules;
    std::int32_t panelCode;   // the in/out parameter of dll_Function03 / dll_Function06; 1 for success
    std::int32_t tarveskCode; // ReadUInt / WriteUInt
};

// The inner braces make a single chunk, sent without delay.
VirtualSerialLine::Reply at_once(Bytes bytes) { return {{std::move(bytes), 0ms}}; }

// Inverting the last byte, the high half of the CRC, changes it whatever its value, so the check
// is sure to fail while address, function and length stay right.
Bytes damaged(Bytes frame) {
    frame.back() ^= 0xFF;
    return frame;
}

Bytes joined(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Where the numbers come from: a one-register reply has 7 bytes, so 4 are a reply cut off. A byte
// count of 0xFC announces 3 + 252 + 2 = 257 bytes, one over 256: panel rules reject that at the
// header, device rules wait until the budget ends. A count of 200 announces 205 bytes, of which 3
// + 125 = 128 come. A reply with two registers or none is a whole frame with a good CRC, so the
// master reports Reply and the exports above it refuse the count.
const Case kCases[] = {
    {"read answered", false, at_once(frames::readReply(kSlave, {0x8001})), kBudget, Kind::Reply, Kind::Reply, 1, 0},
    {"write echoed", true, at_once(frames::writeRequest(kSlave, kRegister, kWritten)), kBudget, Kind::Reply,
     Kind::Reply, 1, 0},
    {"silence", false, {}, kShortBudget, Kind::NoReply, Kind::NoReply, PanelLinkResult::noReply, DeviceIoResult::noReply},
    {"reply stops halfway", false, at_once(Bytes{kSlave, 0x03, 2, 0x12}), kShortBudget, Kind::NoReply, Kind::NoReply,
     PanelLinkResult::noReply, DeviceIoResult::noReply},
    {"another slave", false, at_once(Bytes{2, 0x03, 2}), kBudget, Kind::WrongAddress, Kind::WrongAddress,
     PanelLinkResult::wrongAddress, DeviceIoResult::foreignReply},
    {"another function", false, at_once(Bytes{kSlave, 0x04, 2}), kBudget, Kind::WrongFunction, Kind::WrongFunction,
     PanelLinkResult::wrongFunction, DeviceIoResult::foreignReply},
    {"CRC wrong", false, at_once(damaged(frames::readReply(kSlave, {5}))), kBudget, Kind::BadCrc, Kind::BadCrc,
     PanelLinkResult::badCrc, DeviceIoResult::crcError},
    {"exception", false, at_once(frames::exceptionReply(kSlave, 0x03, 2)), kBudget, Kind::Exception, Kind::Exception,
     PanelLinkResult::exception, DeviceIoResult::exceptionReply},
    {"gateway finds no device", false, at_once(frames::exceptionReply(kSlave, 0x03, 0x0B)), kBudget, Kind::Exception,
     Kind::Exception, PanelLinkResult::exception, DeviceIoResult::exceptionReply},
    {"echo of another value", true, at_once(frames::writeRequest(kSlave, kRegister, kWritten + 1)), kBudget,
     Kind::EchoMismatch, Kind::EchoMismatch, PanelLinkResult::echoMismatch, DeviceIoResult::echoMismatch},
    {"two registers for one", false, at_once(frames::readReply(kSlave, {1, 2})), kBudget, Kind::Reply, Kind::Reply,
     PanelLinkResult::portOrLine, DeviceIoResult::bufferTooSmall},
    {"no data for one register", false, at_once(frames::readReply(kSlave, {})), kBudget, Kind::Reply, Kind::Reply,
     PanelLinkResult::portOrLine, DeviceIoResult::foreignReply},
    {"header beyond 256 bytes", false, at_once(Bytes{kSlave, 0x03, 0xFC}), kShortBudget, Kind::TooLong, Kind::NoReply,
     PanelLinkResult::portOrLine, DeviceIoResult::noReply},
    {"128 bytes of an unfinished reply", false, at_once(joined({kSlave, 0x03, 200}, Bytes(125, 0x11))), kShortBudget,
     Kind::NoReply, Kind::Overflow, PanelLinkResult::noReply, DeviceIoResult::replyOverflow},
};

// Builds the request that the exports are asked for in panelCode() and tarveskCode(), so that all
// paths meet the same device behaviour.
ModbusFrame::Request requestOf(const Case& c) {
    return c.write ? ModbusFrame::writeSingle(kSlave, kRegister, kWritten) : ModbusFrame::readHolding(kSlave, kRegister, 1);
}

// Runs the row on the master alone. Device, line and master are new for each call, so nothing
// learned about one line, such as its speed or its lateness, reaches the next row.
Kind coreOutcome(const Case& c, const ModbusMaster::Rules& rules) {
    VirtualSerialLine device;
    device.startResponder([&c](const Bytes&) { return c.reply; });
    SerialLine line;
    EXPECT_EQ(line.open(device.devicePath()), 0);
    EXPECT_EQ(line.configure(LineSettings{9600, LineSettings::Parity::None, 2}), 0);
    ModbusMaster master(rules);
    // With one attempt allowed, the device must have heard exactly one request, whatever the
    // outcome.
    const ModbusMaster::Outcome outcome = master.transact(line, requestOf(c), c.budget, 1);
    EXPECT_EQ(outcome.attempts, 1);
    EXPECT_EQ(device.requests().size(), 1u);
    if (outcome.kind == Kind::Exception) {
        // An exception reply is slave, function with the top bit set, then the code, hence index 2
        // of the device's first chunk.
        EXPECT_EQ(outcome.exceptionCode, c.reply.front().bytes[2]);
    }
    return outcome.kind;
}

// Runs the row through the panel library's exports. These take no handle, so the port belongs to
// the whole library: it has to be closed again before the next row opens another device.
std::int32_t panelCode(const Case& c) {
    VirtualSerialLine device;
    device.startResponder([&c](const Bytes&) { return c.reply; });
    dll_SetTimeOuts(c.budget, c.budget);
    EXPECT_EQ(dll_comOpen(device.portName().c_str(), 0, 0, 2, 1), 1);
    // The parameter carries the value in for a write and the result out. Starting at kWritten, a
    // read that left it untouched would not pass for 0x8001.
    std::int32_t param = kWritten;
    const std::int32_t result = c.write ? dll_Function06(kSlave, kRegister, &param, 1)
                                        : dll_Function03(kSlave, kRegister, &param, 1);
    dll_comClose();
    EXPECT_EQ(device.requests().size(), 1u);
    if (result == 1) {
        // 0x8001 has its top bit set: the register must arrive as 32769, not sign-extended to
        // -32767.
        EXPECT_EQ(param, c.write ? kWritten : 0x8001);
    }
    // On failure the reason is in the parameter, not in the return value, so the two are folded
    // into one code for the table.
    return result == 1 ? 1 : param;
}

// The same row through the other library's exports, which return their code directly and hand the
// value out through a pointer. This port, too, is shared by the whole library and is closed before
// the function returns.
std::int32_t tarveskCode(const Case& c) {
    VirtualSerialLine device;
    device.startResponder([&c](const Bytes&) { return c.reply; });
    SetupTimeoutRW(c.budget, c.budget);
    EXPECT_EQ(OpenPort(device.portName().c_str(), 2, 8, 0, 2), DeviceIoResult::success);
    std::uint32_t value = 0;
    const std::int32_t result = c.write ? WriteUInt(kSlave, kRegister, kWritten) : ReadUInt(kSlave, kRegister, &value);
    if (result == DeviceIoResult::exceptionReply) {
        // The exception code is kept apart from the result and is fetched here while the port is
        // still open.
        EXPECT_EQ(GetDeviceErr(), c.reply.front().bytes[2]);
    }
    ClosePort();
    EXPECT_EQ(device.requests().size(), 1u);
    return result;
}

// Each row runs four times, each time against a new pseudo-terminal: twice on the bare master,
// once under each rule set, and once through each library.
TEST(ModbusMaster, EachPeerBehaviourGivesOneOutcomeAndEachLibraryItsCode) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(coreOutcome(c, PanelMaster::kRules), c.underPanelRules);
        EXPECT_EQ(coreOutcome(c, DeviceLink::kRules), c.underDeviceRules);
        EXPECT_EQ(panelCode(c), c.panelCode);
        EXPECT_EQ(tarveskCode(c), c.tarveskCode);
    }
}

// Three attempts are allowed. Silence uses them all, while an exception or another slave's reply
// is an answer of a kind and ends the call after one.
TEST(ModbusMaster, OnlyUnansweredAttemptsAreTriedAgain) {
    struct Attempts {
        const char* what;
        VirtualSerialLine::Reply reply;
        std::int32_t sent;
    };
    const Attempts cases[] = {{"silence", {}, 3},
                              {"exception", at_once(frames::exceptionReply(kSlave, 0x03, 4)), 1},
                              {"another slave", at_once(Bytes{2, 0x03, 2}), 1}};
    for (const Attempts& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualSerialLine device;
        device.startResponder([&c](const Bytes&) { return c.reply; });
        SerialLine line;
        ASSERT_EQ(line.open(device.devicePath()), 0);
        ASSERT_EQ(line.configure(LineSettings{}), 0);
        ModbusMaster master(PanelMaster::kRules);
        int hooked = 0;
        // The hook passed last must run once for each attempt, the final one included, so its
        // count has to equal the requests sent.
        const auto outcome = master.transact(line, ModbusFrame::readHolding(kSlave, kRegister, 1), kShortBudget, 3,
                                             ModbusMaster::Settle::always, [&](const ModbusMaster::Outcome&) { ++hooked; });
        EXPECT_EQ(outcome.attempts, c.sent);
        EXPECT_EQ(hooked, c.sent);
        // The device hears requests on its own thread, so wait for the expected number before
        // comparing; the exact comparison then catches one too many.
        EXPECT_TRUE(device.waitForRequests(std::size_t(c.sent)));
        EXPECT_EQ(device.requests().size(), std::size_t(c.sent));
    }
}

TEST(ModbusMaster, ACutShortOrClosedLineRefusesBeforeSending) {
    VirtualSerialLine device;
    device.startResponder([](const Bytes&) { return at_once(frames::readReply(kSlave, {1})); });
    SerialLine line;
    ModbusMaster master(DeviceLink::kRules);
    const ModbusFrame::Request request = ModbusFrame::readHolding(kSlave, kRegister, 1);
    // The line has not been opened yet, so this call must fail without sending.
    EXPECT_EQ(master.transact(line, request, kBudget, 1).kind, Kind::NotOpen);
    ASSERT_EQ(line.open(device.devicePath()), 0);
    // The cut is made while no call is running and must still hold for the next one; it lasts
    // until resume().
    master.cutShort();
    const ModbusMaster::Outcome refused = master.transact(line, request, kBudget, 1);
    EXPECT_EQ(refused.kind, Kind::CutShort);
    EXPECT_EQ(refused.attempts, 0);
    master.resume();
    EXPECT_EQ(master.transact(line, request, kBudget, 1).kind, Kind::Reply);
    // Three calls, one request: neither the closed line nor the cut let a byte through to the
    // device.
    EXPECT_EQ(device.requests().size(), 1u);
}

// A two-wire adapter brings back every request before the relay's reply. The relay answers a read with
// register 203's value and a write as `write` says.
enum class WriteAnswer { copy, nothing, otherValue };

// A write's normal reply is a copy of the request, so on an echoing line the echo looks just like
// the reply. Only a line already known to echo lets the master tell them apart, which is why rows
// that expect NoReply or EchoMismatch read first.
struct EchoCase {
    const char* what;
    bool paced;               // 9600 bit/s, 11 bits a character, or at once
    bool write;               // else a read
    bool readFirst;           // a read before the case's request shows the line's echo
    // Has no effect on reads, which echoedRelay() answers with 0x8001 in each case.
    WriteAnswer writeAnswer;
    Kind outcome;
};

// In the last row the echo is not yet known and the copy follows at once, so the write succeeds
// whichever of the two is taken as its reply.
const EchoCase kEchoCases[] = {
    {"read", false, false, false, WriteAnswer::copy, Kind::Reply},
    {"paced read", true, false, false, WriteAnswer::copy, Kind::Reply},
    {"write answered", false, true, true, WriteAnswer::copy, Kind::Reply},
    {"paced write answered", true, true, true, WriteAnswer::copy, Kind::Reply},
    {"write answered by its echo alone", false, true, true, WriteAnswer::nothing, Kind::NoReply},
    {"paced write answered by its echo alone", true, true, true, WriteAnswer::nothing, Kind::NoReply},
    {"write answered with another value", false, true, true, WriteAnswer::otherValue, Kind::EchoMismatch},
    {"write answered, echo and reply at once on a new line", false, true, false, WriteAnswer::copy, Kind::Reply},
};

// Gives only the relay's own answer; the echo comes from the device's setEcho(). With `nothing`
// the master therefore still receives its request back, and nothing else.
VirtualSerialLine::Reply echoedRelay(const Bytes& request, WriteAnswer writeAnswer) {
    if (request[1] == ModbusFrame::kReadHolding)
        return at_once(frames::readReply(kSlave, {0x8001}));
    switch (writeAnswer) {
    case WriteAnswer::copy: return at_once(request);
    case WriteAnswer::nothing: break;
    case WriteAnswer::otherValue: return at_once(frames::writeRequest(kSlave, kRegister, kWritten + 1));
    }
    return {};
}

TEST(ModbusMaster, AnEchoingLineIsReadAndWrittenAndAnEchoAloneIsNoReply) {
    for (const ModbusMaster::Rules& rules : {PanelMaster::kRules, DeviceLink::kRules}) {
        for (const EchoCase& c : kEchoCases) {
            SCOPED_TRACE(testing::Message() << c.what << (rules.sleepsThroughWireTime ? ", panel" : ", device"));
            VirtualSerialLine device;
            device.setEcho(true);
            if (c.paced)
                device.setPacing(9600, 11);
            device.startResponder([&c](const Bytes& request) { return echoedRelay(request, c.writeAnswer); });
            SerialLine line;
            ASSERT_EQ(line.open(device.devicePath()), 0);
            ASSERT_EQ(line.configure(LineSettings{9600, LineSettings::Parity::None, 2}), 0);
            ModbusMaster master(rules);
            const ModbusFrame::Request read = ModbusFrame::readHolding(kSlave, kRegister, 1);
            if (c.readFirst) {
                // A read's echo differs from its reply, so this exchange teaches the master that
                // the line echoes before the write depends on it.
                ASSERT_EQ(master.transact(line, read, kBudget, 1).kind, Kind::Reply);
            }
            const ModbusMaster::Outcome outcome =
                master.transact(line, c.write ? ModbusFrame::writeSingle(kSlave, kRegister, kWritten) : read, kBudget, 1);
            EXPECT_EQ(outcome.kind, c.outcome);
            // A write on a new line is left out: its echo and its reply are the same bytes, so it
            // need not reveal that the line echoes.
            if (c.readFirst || !c.write) {
                EXPECT_TRUE(master.lineHabits().echoes());
            }
            if (outcome.kind == Kind::Reply && !c.write) {
                // The value shows that the reply was read from behind the echo and not out of the
                // echoed request.
                EXPECT_EQ(ModbusFrame::registerAt(outcome.reply, 0), 0x8001);
            }
            // The echo must not provoke a second sending: one request for the case, and one more
            // if a read came first.
            EXPECT_EQ(device.requests().size(), c.readFirst ? 2u : 1u);
        }
    }
}

// A half-duplex relay that answers every request it hears `delay` late and hears nothing meanwhile: a read
// gets its own register's value or nothing, however late the relay.
TEST(ModbusMaster, ALateReplyNeverAnswersAnotherRead) {
    constexpr std::uint32_t budget = 20;
    struct Late {
        std::chrono::milliseconds delay;
        bool answered; // within the budget: every read succeeds
    };
    // Against a budget of 20 ms the late rows run from one and a half budgets to nine. 180 ms lies
    // even beyond the 160 ms that LineHabits::limitAfterUnanswered() gives for this budget.
    const Late cases[] = {{2ms, true}, {30ms, false}, {55ms, false}, {75ms, false}, {180ms, false}};
    for (const bool paced : {false, true}) {
        for (const Late& c : cases) {
            SCOPED_TRACE(testing::Message() << c.delay.count() << " ms late" << (paced ? ", paced" : ""));
            VirtualSerialLine device;
            device.setDeafWhileAnswering(true);
            if (paced)
                device.setPacing(9600, 11);
            device.startResponder([&c](const Bytes& request) {
                // The relay answers with the register's own number, taken from bytes 2 and 3, high
                // byte first (0x00 0x64 is 100). A reply that reaches the wrong read thus betrays
                // itself by its value.
                const auto reg = static_cast<std::uint16_t>((request[2] << 8) | request[3]);
                return VirtualSerialLine::Reply{{frames::readReply(kSlave, {reg}), c.delay}};
            });
            SerialLine line;
            ASSERT_EQ(line.open(device.devicePath()), 0);
            ASSERT_EQ(line.configure(LineSettings{9600, LineSettings::Parity::None, 2}), 0);
            ModbusMaster master(PanelMaster::kRules);
            // Six different registers in a row on one master, so that a reply missed by one read
            // has later reads to fall into.
            for (std::uint16_t reg = 100; reg < 106; ++reg) {
                // The result is dropped on purpose: this clears the lateness noted so far, so that
                // the check below judges this read alone.
                device.takeLateness();
                const ModbusMaster::Outcome outcome = master.transact(line, ModbusFrame::readHolding(kSlave, reg, 1), budget, 1);
                if (outcome.kind == Kind::Reply) {
                    EXPECT_EQ(ModbusFrame::registerAt(outcome.reply, 0), reg) << "a reply to another read";
                    continue;
                }
                // Without a reply the only permitted outcome is NoReply; a stray reply must not
                // surface as a CRC error or a foreign address either.
                EXPECT_EQ(outcome.kind, Kind::NoReply) << "register " << reg;
                // A busy machine that held the device's thread back excuses a reply within the budget.
                if (c.answered && device.takeLateness() < 5ms)
                    ADD_FAILURE() << "register " << reg << " unanswered";
            }
        }
    }
}

// After a read that went unanswered, a reply to the next read may be the late one: the read is asked again
// and that reply taken. A write is sent once: a command must not be carried out twice.
TEST(ModbusMaster, AfterAnUnansweredReadOnlyTheNextReadIsAskedAgain) {
    struct Next {
        const char* what;
        ModbusFrame::Request request;
        // May exceed the one attempt that the call allows, as the read's 2 does.
        std::size_t sent; // by the next call
    };
    const Next cases[] = {{"read", ModbusFrame::readHolding(kSlave, kRegister, 1), 2},
                          {"write", ModbusFrame::writeSingle(kSlave, kRegister, kWritten), 1}};
    for (const Next& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualSerialLine device;
        // Atomic because the responder runs on the device's thread.
        std::atomic<int> heard{0};
        device.startResponder([&heard](const Bytes& request) {
            // The post-increment makes only the first request go unanswered; each later one gets a
            // proper reply.
            if (heard++ == 0)
                return VirtualSerialLine::Reply{};
            return request[1] == ModbusFrame::kWriteSingle ? at_once(request) : at_once(frames::readReply(kSlave, {9}));
        });
        SerialLine line;
        ASSERT_EQ(line.open(device.devicePath()), 0);
        ASSERT_EQ(line.configure(LineSettings{9600, LineSettings::Parity::None, 2}), 0);
        ModbusMaster master(PanelMaster::kRules);
        // The unanswered read that sets the scene. The master has to remember it until the next
        // call, so both calls use the same object.
        ASSERT_EQ(master.transact(line, ModbusFrame::readHolding(kSlave, kRegister, 1), kShortBudget, 1).kind,
                  Kind::NoReply);
        // One attempt is allowed in both rows, so the second sending of the read comes from the
        // doubt about its first reply and not from the retry count.
        const ModbusMaster::Outcome next = master.transact(line, c.request, kBudget, 1);
        EXPECT_EQ(next.kind, Kind::Reply);
        EXPECT_EQ(next.attempts, static_cast<std::int32_t>(c.sent));
        // Counted over both calls: 1 + 2 = 3 requests for the read, 1 + 1 = 2 for the write.
        EXPECT_TRUE(device.waitForRequests(1 + c.sent));
        EXPECT_EQ(device.requests().size(), 1 + c.sent);
    }
}

// Whether the wait sleeps through the wire time follows what the line shows: a pseudo-terminal brings a reply
// sooner than 9600 bit/s can carry it, a line paced at 9600 never does.
TEST(ModbusMaster, LearnsWhetherTheLineRunsAtItsSetSpeed) {
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced" : "at once");
        VirtualSerialLine device;
        if (paced)
            device.setPacing(9600, 11);
        device.startResponder([](const Bytes&) { return at_once(frames::readReply(kSlave, {7})); });
        SerialLine line;
        ASSERT_EQ(line.open(device.devicePath()), 0);
        ASSERT_EQ(line.configure(LineSettings{9600, LineSettings::Parity::None, 2}), 0);
        ModbusMaster master(PanelMaster::kRules);
        // Until the line shows otherwise, the master assumes that it runs at its set speed.
        EXPECT_TRUE(master.lineHabits().sleepsThroughWireTime()) << "nothing known yet";
        // At 9600 bit/s, 8 request bytes and 7 reply bytes take about 17.2 ms. The paced device
        // needs at least that, the other one answers far sooner, and this difference is all the
        // master has to learn from.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(master.transact(line, ModbusFrame::readHolding(kSlave, kRegister, 1), kBudget, 1).kind, Kind::Reply);
        EXPECT_EQ(master.lineHabits().sleepsThroughWireTime(), paced);
        EXPECT_EQ(master.lineHabits().pacedAtItsSpeed(), paced);
        // The line stays open here; only what the master learned of it is dropped.
        master.forgetLine();
        // With the device silent, the next call brings no bytes from which the speed could be
        // learned again, so the checks see the state that forgetLine() left behind.
        device.stopResponder();
        EXPECT_EQ(master.transact(line, ModbusFrame::readHolding(kSlave, kRegister, 1), kShortBudget, 1).kind,
                  Kind::NoReply);
        EXPECT_TRUE(master.lineHabits().sleepsThroughWireTime()) << "a line opened again is learned anew";
        EXPECT_FALSE(master.lineHabits().pacedAtItsSpeed());
    }
}

// The device's end of a line paced at 1200 bit/s 8N2 (a character 9.17 ms, a request 73 ms on the line, so
// a busy machine has time to spare): one byte a character time from `start` on.
void sendAt1200(VirtualSerialLine& device, const Bytes& bytes, std::chrono::steady_clock::time_point start) {
    // 11 bits at 1200 bit/s take 9.1667 ms, rounded up to whole microseconds.
    constexpr auto character = std::chrono::microseconds(9167);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each deadline is counted from `start`, so one late wake-up does not push back all later
        // bytes. A byte is there only once its character is over, hence i + 1: the first comes
        // after 9.2 ms, the seventh after 64.2 ms.
        std::this_thread::sleep_until(start + character * static_cast<long>(i + 1));
        device.send({bytes[i]});
    }
}

// On a line seen to run at its speed, bytes that come while the next request is still on the line (here the
// tail of another reply) cannot answer that request: they are dropped, and the request's own reply taken.
TEST(ModbusMaster, BytesWhileTheRequestIsStillOnAPacedLineAnswerNothing) {
    for (const ModbusMaster::Rules& rules : {PanelMaster::kRules, DeviceLink::kRules}) {
        SCOPED_TRACE(rules.sleepsThroughWireTime ? "panel" : "device");
        VirtualSerialLine device;
        SerialLine line;
        ASSERT_EQ(line.open(device.devicePath()), 0);
        ASSERT_EQ(line.configure(LineSettings{1200, LineSettings::Parity::None, 2}), 0);
        // Plays the device by hand, because the second exchange needs bytes at a moment when the
        // request would still be on the line.
        std::thread relay([&device] {
            device.receive(8);
            // The pseudo-terminal hands over the request at once, though on a real line it would
            // take 73 ms. Starting at 80 ms puts the whole reply at about 144 ms, later than the
            // 137.5 ms that 15 characters need, so the line counts as paced.
            sendAt1200(device, frames::readReply(kSlave, {100}), std::chrono::steady_clock::now() + 80ms);
            device.receive(8);
            const auto start = std::chrono::steady_clock::now();
            // These two bytes come at once, well within the 73 ms of the second request. 0x0064 is
            // 100, the value of the read before.
            device.send({0x00, 0x64});
            // The true reply starts 120 ms after the request was heard, so its first byte comes at
            // about 129 ms, clear of the request's time on the line.
            sendAt1200(device, frames::readReply(kSlave, {101}), start + 120ms);
        });
        ModbusMaster master(rules);
        const ModbusMaster::Outcome first = master.transact(line, ModbusFrame::readHolding(kSlave, 100, 1), kBudget, 1);
        EXPECT_EQ(first.kind, Kind::Reply);
        // The second half depends on this: early bytes may be dropped only on a line seen to run
        // at its speed.
        EXPECT_TRUE(master.lineHabits().pacedAtItsSpeed());
        const ModbusMaster::Outcome second = master.transact(line, ModbusFrame::readHolding(kSlave, 101, 1), kBudget, 1);
        // Joined before the assertion that follows, because an ASSERT returns from the test and
        // destroying a thread that is still joinable ends the program.
        relay.join();
        ASSERT_EQ(second.kind, Kind::Reply);
        EXPECT_EQ(ModbusFrame::registerAt(second.reply, 0), 101) << "the reply still on the line was taken";
    }
}

TEST(ModbusFrame, AReadsReplyCarriesExactlyTheRegistersAskedFor) {
    struct Count {
        std::uint16_t asked;
        std::vector<std::uint16_t> carried;
        bool answers;
    };
    // More registers than asked for are refused just like fewer. The row of 125 carries 250 data
    // bytes, so the byte count must be read as unsigned.
    const Count cases[] = {{1, {5}, true},        {1, {5, 6}, false},         {1, {}, false},
                           {10, std::vector<std::uint16_t>(10, 7), true}, {10, std::vector<std::uint16_t>(9, 7), false},
                           {125, std::vector<std::uint16_t>(125, 1), true}, {2, {1}, false}};
    for (const Count& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << " asked, " << c.carried.size() << " carried");
        const Bytes reply = frames::readReply(kSlave, c.carried);
        // A read's reply does not name its start register, so the count is compared and the 100
        // plays no part.
        EXPECT_EQ(ModbusFrame::carriesAskedCount(ModbusFrame::readHolding(kSlave, 100, c.asked), reply), c.answers);
    }
}

// Goes through all 256 codes, so neighbours such as 0x09 and 0x0C are covered too. The counter is
// an int because a byte would wrap to 0 and never reach 256.
TEST(ModbusFrame, GatewayExceptionsTenAndElevenMeanNoDevice) {
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(ModbusFrame::gatewayFoundNoDevice(std::uint8_t(code)), code == 0x0A || code == 0x0B) << code;
}

} // namespace
