// Modbus RTU transactions through the library's exports, against a scripted device on a pseudo-terminal.
#include "ModbusFrames.h"
#include "PanelLinkTest.h"

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

enum class Call { ReadOne, ReadMany, Write };

struct Outcome {
    std::int32_t result;
    std::int32_t param; // value or count after the call
};

constexpr std::int32_t kCapacity = 15;
constexpr std::int32_t kUntouched = 0x5555;

class TransactionTest : public PanelLinkTest {
protected:
    VirtualSerialLine line;
    std::array<std::int32_t, kCapacity + 1> values{}; // one element past the room, to see it stays kUntouched

    void SetUp() override {
        PanelLinkTest::SetUp();
        values.fill(kUntouched);
        ASSERT_EQ(open(line), 1);
    }

    // Slave 1: one register 203, or `count` registers from 100, or 0x1234 written to register 237.
    Outcome call(Call kind, std::int32_t tries = 3, std::int32_t count = 10) {
        std::int32_t param = 0;
        std::int32_t result = 0;
        switch (kind) {
        case Call::ReadOne:
            result = dll_Function03(1, 203, &param, tries);
            break;
        case Call::ReadMany:
            param = count;
            result = dll_Function03_mult(1, 100, &param, values.data(), kCapacity, tries);
            break;
        case Call::Write:
            param = 0x1234;
            result = dll_Function06(1, 237, &param, tries);
            break;
        }
        return {result, param};
    }

    static void answerWith(VirtualSerialLine& device, VirtualSerialLine::Reply reply) {
        device.startResponder([reply](const Bytes&) { return reply; });
    }
    void answerWith(VirtualSerialLine::Reply reply) { answerWith(line, std::move(reply)); }

    // Every request the device saw, once `expected` of them came (a late one would show as too many).
    static std::size_t requestCount(VirtualSerialLine& device, std::size_t expected) {
        device.waitForRequests(expected);
        device.stopResponder();
        return device.requests().size();
    }
    std::size_t requestCount(std::size_t expected) { return requestCount(line, expected); }
};

TEST(PanelLinkResult, CodesAreTheDocumentedNumbers) {
    using namespace PanelLinkResult;
    const std::pair<std::int32_t, std::int32_t> codes[] = {{portOrLine, 0}, {wrongAddress, 2}, {badCrc, 3},
                                                           {wrongFunction, 4}, {exception, 5}, {echoMismatch, 6},
                                                           {noReply, 7}};
    for (auto [code, number] : codes)
        EXPECT_EQ(code, number);
}

TEST_F(TransactionTest, RequestFramesOnTheWire) {
    // With no wait the next call would discard a request the device has not read yet: wait for each.
    answerWith({});
    dll_SetTimeOuts(0, 0);
    std::int32_t value = 0;
    dll_Function03(1, 203, &value, 1);
    ASSERT_TRUE(line.waitForRequests(1));
    std::int32_t count = 0x10A; // only the low 8 bits travel
    dll_Function03_mult(0x111, 0x1234, &count, values.data(), kCapacity, 1);
    ASSERT_TRUE(line.waitForRequests(2));
    value = 0x7FFFF;
    dll_Function06(1, 237, &value, 1);

    ASSERT_EQ(requestCount(3), 3u);
    const auto requests = line.requests();
    EXPECT_EQ(requests[0], (Bytes{0x01, 0x03, 0x00, 0xCB, 0x00, 0x01, 0xF5, 0xF4}));
    EXPECT_EQ(requests[1], frames::readRequest(0x11, 0x1234, 0x0A));
    EXPECT_EQ(requests[2], (Bytes{0x01, 0x06, 0x00, 0xED, 0xFF, 0xFF, 0x18, 0x4F}));
}

TEST_F(TransactionTest, FailuresGiveTheirResultCode) {
    auto withBadCrc = [](Bytes frame) {
        frame.back() ^= 0xFF;
        return frame;
    };
    std::vector<std::uint16_t> sixteen(16, 0x0101);
    struct Case {
        const char* name;
        Call kind;
        VirtualSerialLine::Reply reply;
        std::int32_t code;
        std::size_t requests;
    };
    const Case cases[] = {
        {"other slave, judged on 3 bytes", Call::ReadOne, {{{0x02, 0x03, 0x02}}}, PanelLinkResult::wrongAddress, 1},
        {"other slave on a write", Call::Write, {{frames::writeRequest(2, 237, 0x1234)}}, PanelLinkResult::wrongAddress, 1},
        {"bad CRC", Call::ReadMany, {{withBadCrc(frames::readReply(1, {1, 2, 3}))}}, PanelLinkResult::badCrc, 1},
        {"bad CRC on a write", Call::Write, {{withBadCrc(frames::writeRequest(1, 237, 0x1234))}},
         PanelLinkResult::badCrc, 1},
        {"other function", Call::ReadOne, {{frames::withCrc({0x01, 0x04, 0x02, 0x00, 0x01})}},
         PanelLinkResult::wrongFunction, 1},
        {"read reply to a write", Call::Write, {{frames::readReply(1, {0x1234})}}, PanelLinkResult::wrongFunction, 1},
        {"exception, judged on 5 bytes", Call::ReadOne, {{Bytes{0x01, 0x83, 0x02, 0xC0, 0xF1}}},
         PanelLinkResult::exception, 1},
        {"exception to a write", Call::Write, {{frames::exceptionReply(1, 0x06, 0x03)}}, PanelLinkResult::exception, 1},
        {"echo of another value", Call::Write, {{frames::writeRequest(1, 237, 0x1235)}}, PanelLinkResult::echoMismatch, 1},
        {"echo of another register", Call::Write, {{frames::writeRequest(1, 238, 0x1234)}},
         PanelLinkResult::echoMismatch, 1},
        {"more registers than room", Call::ReadMany, {{frames::readReply(1, sixteen)}}, PanelLinkResult::portOrLine, 1},
        {"fewer registers than asked", Call::ReadMany, {{frames::readReply(1, {1, 2, 3, 4})}},
         PanelLinkResult::portOrLine, 1},
        {"more registers than asked, within the room", Call::ReadMany,
         {{frames::readReply(1, std::vector<std::uint16_t>(11, 7))}}, PanelLinkResult::portOrLine, 1},
        {"two registers to a one-register read", Call::ReadOne, {{frames::readReply(1, {1, 2})}},
         PanelLinkResult::portOrLine, 1},
        {"no register to a one-register read", Call::ReadOne, {{frames::withCrc({0x01, 0x03, 0x00})}},
         PanelLinkResult::portOrLine, 1},
        {"odd byte count", Call::ReadMany, {{frames::withCrc({0x01, 0x03, 0x03, 0xAA, 0xBB, 0xCC})}},
         PanelLinkResult::portOrLine, 1},
        {"byte count beyond the reply buffer", Call::ReadOne, {{Bytes{0x01, 0x03, 0xFC}}}, PanelLinkResult::portOrLine, 1},
        {"byte count beyond the reply buffer, several registers", Call::ReadMany, {{Bytes{0x01, 0x03, 0xFF}}},
         PanelLinkResult::portOrLine, 1},
        {"silent relay", Call::ReadMany, {}, PanelLinkResult::noReply, 3},
        {"incomplete reply", Call::ReadOne, {{Bytes{0x01, 0x03, 0x02, 0x00}}}, PanelLinkResult::noReply, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualSerialLine device; // a fresh line each time: no stray byte of one case reaches the next
        ASSERT_EQ(open(device), 1);
        values.fill(kUntouched);
        const std::uint32_t budget = c.code == PanelLinkResult::noReply ? kSilentBudget : kGenerousBudget;
        dll_SetTimeOuts(budget, budget);
        answerWith(device, c.reply);
        const Outcome outcome = call(c.kind);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.param, c.code);
        EXPECT_EQ(requestCount(device, c.requests), c.requests);
        if (c.kind == Call::ReadMany) {
            for (int i = 0; i < kCapacity; ++i)
                EXPECT_EQ(values[i], 0) << "element " << i;
            EXPECT_EQ(values[kCapacity], kUntouched) << "written past the room";
        }
    }
}

TEST_F(TransactionTest, ReadsDeliverUnsignedRegisters) {
    answerWith({{frames::readReply(1, {0x8000})}});
    Outcome one = call(Call::ReadOne);
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.param, 32768);

    answerWith({{frames::readReply(1, {0xFFFF, 0, 0x8000, 7})}});
    Outcome many = call(Call::ReadMany, 3, 4);
    EXPECT_EQ(many.result, 1);
    EXPECT_EQ(many.param, 4);
    EXPECT_EQ((std::vector<std::int32_t>(values.begin(), values.begin() + 6)),
              (std::vector<std::int32_t>{65535, 0, 32768, 7, 0, 0}));
    EXPECT_EQ(values[kCapacity], kUntouched);
}

TEST_F(TransactionTest, OddByteCountBeyondTheRoomTouchesNothingPastIt) {
    answerWith({{frames::withCrc({0x01, 0x03, 0x03, 0xAA, 0xBB, 0xCC})}});
    std::int32_t count = 2;
    EXPECT_EQ(dll_Function03_mult(1, 100, &count, values.data(), 1, 1), 0);
    EXPECT_EQ(count, 0) << "the odd last byte is a register that does not fit";
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], kUntouched);
}

TEST_F(TransactionTest, ReplyInPiecesAndTrailingBytes) {
    const Bytes reply = frames::readReply(1, {0x0102, 0x0304});
    const Bytes head(reply.begin(), reply.begin() + 2), tail(reply.begin() + 2, reply.end());
    answerWith({{head}, {Bytes(tail.begin(), tail.begin() + 3), 30ms}, {Bytes(tail.begin() + 3, tail.end()), 30ms}});
    Outcome pieces = call(Call::ReadMany, 1, 2);
    EXPECT_EQ(pieces.result, 1);
    EXPECT_EQ(pieces.param, 2);
    EXPECT_EQ(values[1], 0x0304);

    Bytes trailing = frames::readReply(1, {42});
    trailing.insert(trailing.end(), {0x01, 0x03, 0xFF, 0xEE});
    answerWith({{trailing}});
    Outcome one = call(Call::ReadOne, 1);
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.param, 42);
}

TEST_F(TransactionTest, WriteLeavesTheValueOnSuccess) {
    line.startResponder([](const Bytes& request) { return VirtualSerialLine::Reply{{request}}; });
    Outcome write = call(Call::Write);
    EXPECT_EQ(write.result, 1);
    EXPECT_EQ(write.param, 0x1234);
}

TEST_F(TransactionTest, AttemptsZeroOrNegativeMeanOne) {
    dll_SetTimeOuts(kSilentBudget, kSilentBudget);
    std::size_t sent = 0;
    for (std::int32_t tries : {0, -3, 1, 2}) {
        SCOPED_TRACE(tries);
        answerWith({});
        EXPECT_EQ(call(Call::ReadOne, tries).param, PanelLinkResult::noReply);
        sent += tries > 1 ? static_cast<std::size_t>(tries) : 1u;
        EXPECT_EQ(requestCount(sent), sent);
    }
}

TEST_F(TransactionTest, LateReplyOnALaterAttemptSucceeds) {
    int seen = 0;
    line.startResponder([&seen](const Bytes&) {
        return ++seen < 3 ? VirtualSerialLine::Reply{} : VirtualSerialLine::Reply{{frames::readReply(1, {9})}};
    });
    dll_SetTimeOuts(kSilentBudget, kSilentBudget);
    Outcome one = call(Call::ReadOne, 3);
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.param, 9);
}

TEST_F(TransactionTest, ReadAndWriteBudgetsAreSeparate) {
    // First the relay answers writes only, then reads only, so no late reply meets another call.
    line.startResponder([](const Bytes& request) {
        return request[1] == 0x06 ? VirtualSerialLine::Reply{{request}} : VirtualSerialLine::Reply{};
    });
    dll_SetTimeOuts(0, kGenerousBudget);
    EXPECT_EQ(call(Call::ReadOne, 2).param, PanelLinkResult::noReply);
    EXPECT_EQ(call(Call::ReadMany, 1).param, PanelLinkResult::noReply);
    EXPECT_EQ(call(Call::Write).result, 1);

    line.startResponder([](const Bytes& request) {
        return request[1] == 0x03 ? VirtualSerialLine::Reply{{frames::readReply(1, {5})}} : VirtualSerialLine::Reply{};
    });
    dll_SetTimeOuts(kGenerousBudget, 0);
    EXPECT_EQ(call(Call::Write, 2).param, PanelLinkResult::noReply);
    EXPECT_EQ(call(Call::ReadOne).param, 5);
}

// A relay on a real line: 8N2 at 9600 bit/s, every byte at its wire time (1.15 ms a character).
TEST_F(TransactionTest, PacedRelayAt9600IsReadWithTheDefaultBudgets) {
    VirtualSerialLine relay;
    relay.setPacing(9600, 11);
    ASSERT_EQ(open(relay, 0, 2, 1), 1);
    const std::vector<std::uint16_t> measures = {2301, 2298, 2305, 12, 417, 415, 420, 433, 431, 440};
    // It answers 5 ms after the request has arrived; the reply's 25 bytes take another 29 ms.
    relay.startResponder([reply = frames::readReply(1, measures)](const Bytes&) {
        return VirtualSerialLine::Reply{{reply, 5ms}};
    });
    dll_SetTimeOuts(50, 50);
    // The reply is complete 16 ms before the budget ends; a read is only excused when a busy machine held the
    // device's own thread back by more than a few milliseconds, and only a few times.
    int excused = 0;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        std::int32_t count = 10;
        relay.takeLateness();
        const std::int32_t done = dll_Function03_mult(1, 100, &count, values.data(), kCapacity, 1);
        if (done != 1 && relay.takeLateness() > 5ms && ++excused <= 5) {
            --i;
            continue;
        }
        ASSERT_EQ(done, 1) << "code " << count;
        EXPECT_EQ(count, 10);
        EXPECT_EQ(values[9], measures[9]);
    }
}

// The budget counts from when the request has left the line: 8 characters of 11 bits at 9600 bit/s.
TEST_F(TransactionTest, SilentRelayCostsTheBudgetOfEveryAttemptAfterItsRequest) {
    ASSERT_EQ(open(line, 0, 2, 1), 1);
    answerWith({});
    dll_SetTimeOuts(50, 50);
    const auto perAttempt = 50ms + std::chrono::microseconds(8 * 11 * 1000000 / 9600);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(call(Call::ReadOne, 3).param, PanelLinkResult::noReply);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 3 * perAttempt);
    EXPECT_LT(took, 3 * perAttempt + 2s) << "loosely: the machine may be busy";
    EXPECT_EQ(requestCount(3), 3u);
}

TEST_F(TransactionTest, AddressIsComparedWhole) {
    // Slave 1 answers whatever is asked: a request for slave 257 goes out as 1, yet 1 is not 257.
    line.startResponder([](const Bytes& request) {
        return VirtualSerialLine::Reply{{request[1] == 0x06 ? request : frames::readReply(1, {5})}};
    });
    std::int32_t value = 0;
    EXPECT_EQ(dll_Function03(257, 203, &value, 3), 0);
    EXPECT_EQ(value, PanelLinkResult::wrongAddress);
    std::int32_t count = 1;
    EXPECT_EQ(dll_Function03_mult(257, 100, &count, values.data(), kCapacity, 3), 0);
    EXPECT_EQ(count, PanelLinkResult::wrongAddress);
    value = 0x1234;
    EXPECT_EQ(dll_Function06(257, 237, &value, 3), 0);
    EXPECT_EQ(value, PanelLinkResult::wrongAddress);
    EXPECT_EQ(requestCount(3), 3u) << "one request each, no further attempts";
    EXPECT_EQ(line.requests()[0], frames::readRequest(1, 203, 1));
}

TEST_F(TransactionTest, NullParametersFailBeforeAnythingIsSent) {
    std::int32_t count = 10;
    EXPECT_EQ(dll_Function03(1, 203, nullptr, 3), 0);
    EXPECT_EQ(dll_Function06(1, 237, nullptr, 3), 0);
    EXPECT_EQ(dll_Function03_mult(1, 100, nullptr, values.data(), kCapacity, 3), 0);
    EXPECT_EQ(dll_Function03_mult(1, 100, &count, nullptr, kCapacity, 3), 0);
    EXPECT_EQ(count, PanelLinkResult::portOrLine);
    EXPECT_EQ(values[0], kUntouched);
    EXPECT_TRUE(line.receiveAll(50ms).empty());
}

// Without its far end a pseudo-terminal refuses every write, as a pulled adapter does.
TEST_F(TransactionTest, RequestThatCannotBeWrittenEndsTheCallAtOnce) {
    line.hangUp();
    for (Call kind : {Call::ReadMany, Call::Write, Call::ReadOne}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto start = std::chrono::steady_clock::now();
        const Outcome outcome = call(kind);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.param, PanelLinkResult::portOrLine);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kGenerousBudget))
            << "waited for a reply to a request that never left";
    }
    // Like a line error, the one-register read brings the port back; here the device is gone for good.
    EXPECT_EQ(dll_IsComOpen(), 0);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(TransactionTest, ClosedPortGivesCodeZeroAndSendsNothing) {
    answerWith({});
    dll_comClose();
    for (Call kind : {Call::ReadOne, Call::ReadMany, Call::Write}) {
        const Outcome outcome = call(kind);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.param, PanelLinkResult::portOrLine);
    }
    EXPECT_TRUE(line.receiveAll(50ms).empty());
    EXPECT_TRUE(boxes().empty());
}

// A line error is simulated by putting a directory where the port's descriptor was: querying the bytes
// waiting then fails, as it does on a broken adapter.
TEST_F(TransactionTest, LineErrorEndsTheCallAndOnlyTheOneRegisterReadReOpens) {
    line.startResponder([](const Bytes& request) {
        return VirtualSerialLine::Reply{{frames::readReply(1, std::vector<std::uint16_t>(request[5], 3))}};
    });
    auto breakLine = [this] {
        const int fd = portFd(line);
        const int directory = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_GE(::dup2(directory, fd), 0);
        ::close(directory);
    };

    breakLine();
    EXPECT_EQ(call(Call::ReadMany, 3, 2).param, PanelLinkResult::portOrLine);
    EXPECT_EQ(dll_IsComOpen(), 1);
    EXPECT_EQ(portFd(line), -1) << "the several-register read does not re-open";

    dll_comReOpen();
    breakLine();
    Outcome one = call(Call::ReadOne, 3);
    EXPECT_EQ(one.result, 0);
    EXPECT_EQ(one.param, PanelLinkResult::portOrLine);
    EXPECT_EQ(dll_IsComOpen(), 1);
    EXPECT_GE(portFd(line), 0) << "the one-register read re-opened the port";
    EXPECT_EQ(call(Call::ReadOne).result, 1);
    EXPECT_TRUE(boxes().empty());
}

struct Traced {
    Bytes request, reply;
    std::int32_t code;
};
std::vector<Traced>& traced() {
    static std::vector<Traced> calls;
    return calls;
}
void recordTrace(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t* reply,
                 std::int32_t replyLength, std::int32_t code) {
    traced().push_back({Bytes(request, request + requestLength), Bytes(reply, reply + replyLength), code});
}

TEST_F(TransactionTest, TraceHookSeesEveryAttempt) {
    traced().clear();
    int seen = 0;
    const Bytes answer = frames::readReply(1, {0x0203});
    line.startResponder([&seen, answer](const Bytes&) {
        return ++seen == 1 ? VirtualSerialLine::Reply{} : VirtualSerialLine::Reply{{answer}};
    });
    dll_SetTimeOuts(kSilentBudget, kSilentBudget);
    dll_SetTraceHook(&recordTrace);
    ASSERT_EQ(call(Call::ReadOne, 2).result, 1);
    ASSERT_EQ(traced().size(), 2u);
    EXPECT_EQ(traced()[0].request, frames::readRequest(1, 203, 1));
    EXPECT_TRUE(traced()[0].reply.empty());
    EXPECT_EQ(traced()[0].code, PanelLinkResult::noReply);
    EXPECT_EQ(traced()[1].reply, answer);
    EXPECT_EQ(traced()[1].code, 1);

    dll_SetTraceHook(nullptr);
    call(Call::ReadOne, 1);
    EXPECT_EQ(traced().size(), 2u);
}

std::atomic<int> firstHookCalls{0}, secondHookCalls{0};
void traceToFirst(const std::uint8_t*, std::int32_t, const std::uint8_t*, std::int32_t, std::int32_t) { ++firstHookCalls; }
void traceToSecond(const std::uint8_t*, std::int32_t, const std::uint8_t*, std::int32_t, std::int32_t) {
    ++secondHookCalls;
}

// The host changes its hooks on its own thread while a polling thread calls the library: each attempt
// traces to one hook or to none.
TEST_F(TransactionTest, HooksMayChangeWhileAnotherThreadCalls) {
    firstHookCalls = 0;
    secondHookCalls = 0;
    line.startResponder([](const Bytes&) { return VirtualSerialLine::Reply{{frames::readReply(1, {7})}}; });
    constexpr int kReads = 100;
    std::atomic<bool> polling{true};
    std::atomic<int> succeeded{0};
    std::thread poller([&] {
        for (int i = 0; i < kReads; ++i) {
            std::int32_t value = 0;
            if (dll_Function03(1, 203, &value, 1) == 1 && value == 7)
                ++succeeded;
        }
        polling = false;
    });
    while (polling) {
        dll_SetTraceHook(&traceToFirst);
        dll_SetMessageHook(nullptr);
        dll_SetTraceHook(&traceToSecond);
        dll_SetTraceHook(nullptr);
        dll_SetMessageHook(&PanelLinkTest::recordBox);
    }
    poller.join();
    EXPECT_EQ(succeeded, kReads);
    EXPECT_LE(firstHookCalls + secondHookCalls, kReads);
}

// A program that ends cuts the link short whatever its budgets: the call in progress on another thread ends
// at once with code 0, later calls fail before they send anything, and the next open works as before.
TEST_F(TransactionTest, AbortEndsTheCallInProgressAndLaterOnesUntilThePortIsOpenedAgain) {
    for (const Call kind : {Call::ReadOne, Call::ReadMany, Call::Write}) {
        SCOPED_TRACE(int(kind));
        ASSERT_EQ(open(line), 1);
        const std::size_t before = line.requests().size();
        answerWith({});
        dll_SetTimeOuts(4294967295u, 4294967295u);
        auto inProgress = std::async(std::launch::async, [&] { return call(kind, 3); });
        ASSERT_TRUE(line.waitForRequests(before + 1, 10s));
        dll_comAbort();
        ASSERT_EQ(inProgress.wait_for(10s), std::future_status::ready) << "does it end at all";
        const Outcome cut = inProgress.get();
        EXPECT_EQ(cut.result, 0);
        EXPECT_EQ(cut.param, PanelLinkResult::portOrLine);
        EXPECT_EQ(call(kind, 3).param, PanelLinkResult::portOrLine);
        EXPECT_EQ(requestCount(before + 1), before + 1) << "nothing sent after the cut";

        ASSERT_EQ(open(line), 1);
        dll_SetTimeOuts(kGenerousBudget, kGenerousBudget);
        answerWith({{frames::readReply(1, {7})}});
        EXPECT_EQ(call(Call::ReadOne).result, 1);
        line.stopResponder();
    }
}

} // namespace

namespace {

// A search of the line asks one address after another. A probe that met complete silence lets the next
// request go out at once (its own wait was the quiet line); a read that timed out, or a probe during which a
// stray byte came, keeps the wait for two quiet budgets before the next request.
TEST_F(TransactionTest, OnlyASilentProbeSkipsTheWaitForAQuietLine) {
    struct Case {
        const char* name;
        bool probe;
        bool strayByte;
        bool nextWaits;
    } cases[] = {{"read", false, false, true}, {"silent probe", true, false, false},
                 {"probe with a stray byte", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(open(line), 1);
        dll_SetTimeOuts(kSilentBudget, kSilentBudget);
        std::thread device([&] {
            line.receive(8);
            if (c.strayByte)
                line.send({0x55});
        });
        std::int32_t value = 0;
        EXPECT_EQ(c.probe ? dll_Probe03(1, 203, &value) : dll_Function03(1, 203, &value, 1), 0);
        EXPECT_EQ(value, PanelLinkResult::noReply);
        device.join();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(dll_Probe03(2, 203, &value), 0);
        const auto took = std::chrono::steady_clock::now() - start;
        // One budget for the second probe itself; a wait for the quiet line adds two more.
        if (c.nextWaits)
            EXPECT_GE(took, 3 * std::chrono::milliseconds(kSilentBudget));
        else
            EXPECT_LT(took, 2 * std::chrono::milliseconds(kSilentBudget)) << "loosely: the machine may be busy";
        line.receiveAll();
    }
}

TEST_F(TransactionTest, AProbeReadsOneRegister) {
    answerWith(line, {{frames::readReply(1, {417}), std::chrono::milliseconds(0)}});
    std::int32_t value = 0;
    EXPECT_EQ(dll_Probe03(1, 203, &value), 1);
    EXPECT_EQ(value, 417);
}

} // namespace
