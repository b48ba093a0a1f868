// Modbus RTU transactions through the library's exports, against a scripted device on a pseudo-terminal.
#include "ModbusFrames.h"
#include "PanelLinkTest.h"

#include <array>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

enum class Call { ReadOne, ReadMany, Write };

struct Outcome {
    std::int32_t result;
    std::int32_t param; // value or count after the call
};

constexpr std::int32_t capacity = 15;
constexpr std::int32_t untouched = 0x5555;

class TransactionTest : public PanelLinkTest {
protected:
    VirtualSerialLine line;
    std::array<std::int32_t, capacity + 1> values{}; // one element past the room, to see it stays untouched

    void SetUp() override {
        PanelLinkTest::SetUp();
        values.fill(untouched);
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
            result = dll_Function03_mult(1, 100, &param, values.data(), capacity, tries);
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

TEST_F(TransactionTest, RequestFramesOnTheWire) {
    // With no wait the next call would discard a request the device has not read yet: wait for each.
    answerWith({});
    dll_SetTimeOuts(0, 0);
    std::int32_t value = 0;
    dll_Function03(1, 203, &value, 1);
    ASSERT_TRUE(line.waitForRequests(1));
    std::int32_t count = 0x10A; // only the low 8 bits travel
    dll_Function03_mult(0x111, 0x1234, &count, values.data(), capacity, 1);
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
        {"other slave, judged on 3 bytes", Call::ReadOne, {{{0x02, 0x03, 0x02}}}, 2, 1},
        {"other slave on a write", Call::Write, {{frames::writeRequest(2, 237, 0x1234)}}, 2, 1},
        {"bad CRC", Call::ReadMany, {{withBadCrc(frames::readReply(1, {1, 2, 3}))}}, 3, 1},
        {"bad CRC on a write", Call::Write, {{withBadCrc(frames::writeRequest(1, 237, 0x1234))}}, 3, 1},
        {"other function", Call::ReadOne, {{frames::withCrc({0x01, 0x04, 0x02, 0x00, 0x01})}}, 4, 1},
        {"read reply to a write", Call::Write, {{frames::readReply(1, {0x1234})}}, 4, 1},
        {"exception, judged on 5 bytes", Call::ReadOne, {{Bytes{0x01, 0x83, 0x02, 0xC0, 0xF1}}}, 5, 1},
        {"exception to a write", Call::Write, {{frames::exceptionReply(1, 0x06, 0x03)}}, 5, 1},
        {"echo of another value", Call::Write, {{frames::writeRequest(1, 237, 0x1235)}}, 6, 1},
        {"echo of another register", Call::Write, {{frames::writeRequest(1, 238, 0x1234)}}, 6, 1},
        {"more registers than room", Call::ReadMany, {{frames::readReply(1, sixteen)}}, 0, 1},
        {"silent relay", Call::ReadMany, {}, 7, 3},
        {"incomplete reply", Call::ReadOne, {{Bytes{0x01, 0x03, 0x02, 0x00}}}, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualSerialLine device; // a fresh line each time: no stray byte of one case reaches the next
        ASSERT_EQ(open(device), 1);
        values.fill(untouched);
        const std::uint32_t budget = c.code == 7 ? silentBudget : generousBudget;
        dll_SetTimeOuts(budget, budget);
        answerWith(device, c.reply);
        const Outcome outcome = call(c.kind);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.param, c.code);
        EXPECT_EQ(requestCount(device, c.requests), c.requests);
        if (c.kind == Call::ReadMany) {
            for (int i = 0; i < capacity; ++i)
                EXPECT_EQ(values[i], 0) << "element " << i;
            EXPECT_EQ(values[capacity], untouched) << "written past the room";
        }
    }
}

TEST_F(TransactionTest, ReadsDeliverUnsignedRegisters) {
    answerWith({{frames::readReply(1, {0x8000})}});
    Outcome one = call(Call::ReadOne);
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.param, 32768);

    answerWith({{frames::readReply(1, {0xFFFF, 0, 0x8000, 7})}});
    Outcome many = call(Call::ReadMany, 3, 10);
    EXPECT_EQ(many.result, 1);
    EXPECT_EQ(many.param, 4) << "fewer registers than asked for";
    EXPECT_EQ((std::vector<std::int32_t>(values.begin(), values.begin() + 6)),
              (std::vector<std::int32_t>{65535, 0, 32768, 7, 0, 0}));
    EXPECT_EQ(values[capacity], untouched);
}

TEST_F(TransactionTest, OddOrEmptyByteCountsStayInsideTheRoom) {
    answerWith({{frames::withCrc({0x01, 0x03, 0x03, 0xAA, 0xBB, 0xCC})}});
    std::int32_t count = 2;
    EXPECT_EQ(dll_Function03_mult(1, 100, &count, values.data(), 1, 1), 0);
    EXPECT_EQ(count, 0) << "the odd last byte is a register that does not fit";
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], untouched);

    count = 2;
    EXPECT_EQ(dll_Function03_mult(1, 100, &count, values.data(), 2, 1), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(values[0], 0xAABB);
    EXPECT_EQ(values[1], 0xCC00);

    answerWith({{frames::withCrc({0x01, 0x03, 0x00})}});
    std::int32_t value = untouched;
    EXPECT_EQ(dll_Function03(1, 203, &value, 1), 1);
    EXPECT_EQ(value, 0);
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
    dll_SetTimeOuts(silentBudget, silentBudget);
    std::size_t sent = 0;
    for (std::int32_t tries : {0, -3, 1, 2}) {
        SCOPED_TRACE(tries);
        answerWith({});
        EXPECT_EQ(call(Call::ReadOne, tries).param, 7);
        sent += tries > 1 ? static_cast<std::size_t>(tries) : 1u;
        EXPECT_EQ(requestCount(sent), sent);
    }
}

TEST_F(TransactionTest, LateReplyOnALaterAttemptSucceeds) {
    int seen = 0;
    line.startResponder([&seen](const Bytes&) {
        return ++seen < 3 ? VirtualSerialLine::Reply{} : VirtualSerialLine::Reply{{frames::readReply(1, {9})}};
    });
    dll_SetTimeOuts(silentBudget, silentBudget);
    Outcome one = call(Call::ReadOne, 3);
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.param, 9);
}

TEST_F(TransactionTest, ReadAndWriteBudgetsAreSeparate) {
    // First the relay answers writes only, then reads only, so no late reply meets another call.
    line.startResponder([](const Bytes& request) {
        return request[1] == 0x06 ? VirtualSerialLine::Reply{{request}} : VirtualSerialLine::Reply{};
    });
    dll_SetTimeOuts(0, generousBudget);
    EXPECT_EQ(call(Call::ReadOne, 2).param, 7);
    EXPECT_EQ(call(Call::ReadMany, 1).param, 7);
    EXPECT_EQ(call(Call::Write).result, 1);

    line.startResponder([](const Bytes& request) {
        return request[1] == 0x03 ? VirtualSerialLine::Reply{{frames::readReply(1, {5})}} : VirtualSerialLine::Reply{};
    });
    dll_SetTimeOuts(generousBudget, 0);
    EXPECT_EQ(call(Call::Write, 2).param, 7);
    EXPECT_EQ(call(Call::ReadOne).param, 5);
}

TEST_F(TransactionTest, SilentRelayCostsTheWholeBudget) {
    answerWith({});
    dll_SetTimeOuts(50, 50);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(call(Call::ReadOne, 1).param, 7);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

TEST_F(TransactionTest, ClosedPortGivesCodeZeroAndSendsNothing) {
    answerWith({});
    dll_comClose();
    for (Call kind : {Call::ReadOne, Call::ReadMany, Call::Write}) {
        const Outcome outcome = call(kind);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.param, 0);
    }
    EXPECT_TRUE(line.receiveAll(50ms).empty());
    EXPECT_TRUE(boxes().empty());
}

// A line error is simulated by putting a directory where the port's descriptor was: querying the bytes
// waiting then fails, as it does on a broken adapter.
TEST_F(TransactionTest, LineErrorEndsTheCallAndOnlyTheOneRegisterReadReOpens) {
    line.startResponder([](const Bytes&) { return VirtualSerialLine::Reply{{frames::readReply(1, {3, 4})}}; });
    auto breakLine = [this] {
        const int fd = portFd(line);
        const int directory = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_GE(::dup2(directory, fd), 0);
        ::close(directory);
    };

    breakLine();
    EXPECT_EQ(call(Call::ReadMany, 3, 2).param, 0);
    EXPECT_EQ(dll_IsComOpen(), 1);
    EXPECT_EQ(portFd(line), -1) << "the several-register read does not re-open";

    dll_comReOpen();
    breakLine();
    Outcome one = call(Call::ReadOne, 3);
    EXPECT_EQ(one.result, 0);
    EXPECT_EQ(one.param, 0);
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
    dll_SetTimeOuts(silentBudget, silentBudget);
    dll_SetTraceHook(&recordTrace);
    ASSERT_EQ(call(Call::ReadOne, 2).result, 1);
    ASSERT_EQ(traced().size(), 2u);
    EXPECT_EQ(traced()[0].request, frames::readRequest(1, 203, 1));
    EXPECT_TRUE(traced()[0].reply.empty());
    EXPECT_EQ(traced()[0].code, 7);
    EXPECT_EQ(traced()[1].reply, answer);
    EXPECT_EQ(traced()[1].code, 1);

    dll_SetTraceHook(nullptr);
    call(Call::ReadOne, 1);
    EXPECT_EQ(traced().size(), 2u);
}

} // namespace
