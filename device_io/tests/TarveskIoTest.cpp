// The library as the configurator uses it: through its exports, against a device on a pseudo-terminal.
#include "ModbusFrames.h"
#include "VirtualSerialLine.h"
#include "tarvesk_io.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kSpeed9600 = 2;
// Enough polls that a call ending on its budget instead of on the bytes it got gives itself away.
constexpr std::uint32_t kLongBudget = 20000;

VirtualSerialLine::Reply replyWith(Bytes bytes) { return {{std::move(bytes), 0ms}}; }

Bytes joined(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes damaged(Bytes frame) {
    frame.back() ^= 0x01;
    return frame;
}

// A device that answers every request with the same bytes.
void answerAlways(VirtualSerialLine& line, Bytes bytes) {
    line.startResponder([bytes](const Bytes&) { return replyWith(bytes); });
}

// A device that answers the first request with exception 4 and every later one with `bytes`, so each
// call is seen to clear the device error the previous one left.
void answerAfterException(VirtualSerialLine& line, std::uint8_t function, VirtualSerialLine::Reply reply) {
    auto first = std::make_shared<bool>(true);
    line.startResponder([=](const Bytes&) {
        if (!*first)
            return reply;
        *first = false;
        return replyWith(frames::exceptionReply(1, function, 4));
    });
}

class TarveskIo : public ::testing::Test {
protected:
    VirtualSerialLine line;

    void SetUp() override {
        SetupTimeoutRW(kLongBudget, kLongBudget);
        ASSERT_EQ(OpenPort(line.portName().c_str(), kSpeed9600, 8, 0, 0), DeviceIoResult::success);
    }
    void TearDown() override { ClosePort(); }
};

} // namespace

TEST(TarveskIoLibrary, VersionIs20) { EXPECT_EQ(nVersion, 20u); }

// A budget of 0 ends each call with DeviceIoResult::noReply right after its request is on the wire.
TEST_F(TarveskIo, RequestsOnTheWireWithBudgetZero) {
    SetupTimeoutRW(0, 0);
    std::int32_t value = 0;
    std::uint32_t uvalue = 0;
    const std::pair<std::function<std::int32_t()>, Bytes> cases[] = {
        {[&] { return ReadSInt(1, 203, &value); }, frames::readRequest(1, 203, 1)},
        {[&] { return ReadUInt(0xF7, 0xABCD, &uvalue); }, frames::readRequest(0xF7, 0xABCD, 1)},
        {[] { return WriteSInt(17, 0x1234, -200); }, frames::writeRequest(17, 0x1234, 0xFF38)},
        {[] { return WriteUInt(17, 0x1234, 0xFF38); }, frames::writeRequest(17, 0x1234, 0xFF38)},
        {[] { return WriteSInt(1, 5, 0x12345); }, frames::writeRequest(1, 5, 0x2345)},
        {[] { return WriteUInt(1, 5, 0xFFFF0001u); }, frames::writeRequest(1, 5, 0x0001)},
        {[&] { return ReadSInt(0x101, 0x10005, &value); }, frames::readRequest(1, 5, 1)},
    };
    for (const auto& [call, request] : cases) {
        EXPECT_EQ(call(), DeviceIoResult::noReply);
        EXPECT_EQ(line.receive(request.size()), request);
    }
}

TEST_F(TarveskIo, ReadValuesAreSignOrZeroExtended) {
    struct Case {
        std::uint16_t reg;
        std::int32_t asSigned;
        std::uint32_t asUnsigned;
    };
    const Case cases[] = {{0x8000, -32768, 32768}, {0xFF38, -200, 65336}, {0x7FFF, 32767, 32767},
                          {0xFFFF, -1, 65535},     {0x0000, 0, 0},        {0x1234, 0x1234, 0x1234}};
    for (const Case& c : cases) {
        answerAlways(line, frames::readReply(1, {c.reg}));
        std::int32_t value = 7;
        std::uint32_t uvalue = 7;
        EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::success);
        EXPECT_EQ(ReadUInt(1, 100, &uvalue), DeviceIoResult::success);
        EXPECT_EQ(value, c.asSigned) << std::hex << c.reg;
        EXPECT_EQ(uvalue, c.asUnsigned) << std::hex << c.reg;
    }
}

TEST_F(TarveskIo, ReplyWithoutTheOneRegisterIsAForeignReplyAndLeavesTheValue) {
    for (const Bytes& reply : {frames::withCrc({1, 0x03, 0}), frames::withCrc({1, 0x03, 1, 0xAB})}) {
        SCOPED_TRACE(static_cast<int>(reply[2]));
        answerAlways(line, reply);
        std::int32_t value = 4711;
        std::uint32_t uvalue = 4711;
        EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::foreignReply);
        EXPECT_EQ(ReadUInt(1, 100, &uvalue), DeviceIoResult::foreignReply);
        EXPECT_EQ(value, 4711);
        EXPECT_EQ(uvalue, 4711u);
    }
}

TEST_F(TarveskIo, ReplyCollectedAcrossPiecesAndBytesBeyondItIgnored) {
    const Bytes reply = frames::readReply(1, {0x0102});
    line.startResponder([reply](const Bytes&) {
        return VirtualSerialLine::Reply{{Bytes(reply.begin(), reply.begin() + 2), 0ms},
                                        {Bytes(reply.begin() + 2, reply.begin() + 4), 20ms},
                                        {joined(Bytes(reply.begin() + 4, reply.end()), {0x55, 0xAA}), 20ms}};
    });
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::success);
    EXPECT_EQ(value, 0x0102);
}

TEST(TarveskIoResults, EachReplyEndsWithItsCodeAndDeviceError) {
    struct Case {
        const char* what;
        bool write; // WriteSInt(1, 203, 0x1234) instead of ReadSInt(1, 203)
        VirtualSerialLine::Reply reply;
        std::uint32_t budget;
        std::int32_t result;
        std::uint32_t deviceError;
    };
    const Bytes overlongStart = {1, 0x03, 200};
    const Case cases[] = {
        {"read answered", false, replyWith(frames::readReply(1, {0x1234})), kLongBudget, 0, 0},
        {"write echoed", true, replyWith(frames::writeRequest(1, 203, 0x1234)), kLongBudget, 0, 0},
        {"read unanswered", false, {}, 30, DeviceIoResult::noReply, 0},
        {"write unanswered", true, {}, 30, DeviceIoResult::noReply, 0},
        {"read reply cut short", false, replyWith(Bytes{1, 0x03, 2, 0x12, 0x34, 0x00}), 30, DeviceIoResult::noReply, 0},
        {"read exception", false, replyWith(frames::exceptionReply(1, 0x03, 2)), kLongBudget, DeviceIoResult::exceptionReply, 2},
        {"write exception", true, replyWith(frames::exceptionReply(1, 0x06, 3)), kLongBudget, DeviceIoResult::exceptionReply, 3},
        {"exception naming another function", false, replyWith(frames::exceptionReply(1, 0x10, 1)), kLongBudget,
         DeviceIoResult::exceptionReply, 1},
        {"read CRC wrong", false, replyWith(damaged(frames::readReply(1, {0x1234}))), kLongBudget, DeviceIoResult::crcError, 0},
        {"write CRC wrong", true, replyWith(damaged(frames::writeRequest(1, 203, 0x1234))), kLongBudget, DeviceIoResult::crcError, 0},
        {"exception CRC wrong", false, replyWith(damaged(frames::exceptionReply(1, 0x03, 2))), kLongBudget, DeviceIoResult::crcError, 0},
        {"read by another slave", false, replyWith(Bytes{2, 0x03, 2}), kLongBudget, DeviceIoResult::foreignReply, 0},
        {"write by another slave", true, replyWith(Bytes{2, 0x06, 0}), kLongBudget, DeviceIoResult::foreignReply, 0},
        {"read answered with function 04", false, replyWith(Bytes{1, 0x04, 2}), kLongBudget, DeviceIoResult::foreignReply, 0},
        {"write answered with function 03", true, replyWith(Bytes{1, 0x03, 2}), kLongBudget, DeviceIoResult::foreignReply, 0},
        {"write echo with another value", true, replyWith(frames::writeRequest(1, 203, 0x1235)), kLongBudget, DeviceIoResult::echoMismatch, 0},
        {"write echo with another register", true, replyWith(frames::writeRequest(1, 204, 0x1234)), kLongBudget,
         DeviceIoResult::echoMismatch, 0},
        {"read of two registers' data", false, replyWith(frames::readReply(1, {1, 2})), kLongBudget, DeviceIoResult::bufferTooSmall, 0},
        {"read of two registers, CRC wrong", false, replyWith(damaged(frames::readReply(1, {1, 2}))), kLongBudget,
         DeviceIoResult::crcError, 0},
        {"127 bytes of an unfinished reply", false, replyWith(joined(overlongStart, Bytes(124, 0x11))), 50, DeviceIoResult::noReply, 0},
        {"128 bytes of an unfinished reply", false, replyWith(joined(overlongStart, Bytes(125, 0x11))), kLongBudget,
         DeviceIoResult::replyOverflow, 0},
        {"far more bytes", false, replyWith(joined(overlongStart, Bytes(300, 0x11))), kLongBudget, DeviceIoResult::replyOverflow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualSerialLine line;
        SetupTimeoutRW(kLongBudget, kLongBudget);
        ASSERT_EQ(OpenPort(line.portName().c_str(), kSpeed9600, 8, 0, 0), DeviceIoResult::success);
        answerAfterException(line, c.write ? 0x06 : 0x03, c.reply);
        std::int32_t value = 0;
        auto call = [&] { return c.write ? WriteSInt(1, 203, 0x1234) : ReadSInt(1, 203, &value); };
        ASSERT_EQ(call(), DeviceIoResult::exceptionReply);
        ASSERT_EQ(GetDeviceErr(), 4u);
        SetupTimeoutRW(c.budget, c.budget);
        EXPECT_EQ(call(), c.result);
        EXPECT_EQ(GetDeviceErr(), c.deviceError);
        ClosePort();
    }
}

TEST_F(TarveskIo, ExceptionCodeLastsUntilTheNextTransaction) {
    auto code = std::make_shared<std::atomic<int>>(1);
    line.startResponder([code](const Bytes&) {
        int now = code->load();
        return replyWith(now ? frames::exceptionReply(1, 0x03, static_cast<std::uint8_t>(now))
                             : frames::readReply(1, {5}));
    });
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::exceptionReply);
    EXPECT_EQ(GetDeviceErr(), 1u);
    EXPECT_EQ(GetDeviceErr(), 1u);
    code->store(0);
    EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::success);
    EXPECT_EQ(GetDeviceErr(), 0u);
    code->store(7);
    EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::exceptionReply);
    EXPECT_EQ(GetDeviceErr(), 7u);

    ClosePort();
    std::uint32_t uvalue = 0;
    EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::portClosed);
    EXPECT_EQ(ReadUInt(1, 100, &uvalue), DeviceIoResult::portClosed);
    EXPECT_EQ(WriteSInt(1, 100, 1), DeviceIoResult::portClosed);
    EXPECT_EQ(WriteUInt(1, 100, 1), DeviceIoResult::portClosed);
    EXPECT_EQ(GetDeviceErr(), 7u);
    EXPECT_EQ(ClosePort(), DeviceIoResult::success);
    EXPECT_EQ(line.requests().size(), 3u); // nothing sent while closed
}

TEST_F(TarveskIo, ExceptionEndsTheCallOnceItsFiveBytesAreIn) {
    // Only the five bytes come; a call still waiting for more would end on its budget with DeviceIoResult::noReply.
    answerAlways(line, frames::exceptionReply(1, 0x06, 6));
    EXPECT_EQ(WriteUInt(1, 100, 9), DeviceIoResult::exceptionReply);
    EXPECT_EQ(GetDeviceErr(), 6u);
}

TEST_F(TarveskIo, AddressAboveOneByteCanNeverBeAnswered) {
    answerAlways(line, frames::readReply(1, {5}));
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(0x101, 100, &value), DeviceIoResult::foreignReply);
    EXPECT_EQ(value, 0);
}

TEST_F(TarveskIo, WriteToARegisterAboveSixteenBitsCanNeverBeConfirmed) {
    line.startResponder([](const Bytes& request) { return replyWith(request); }); // echoes the request
    EXPECT_EQ(WriteSInt(1, 0x10005, 3), DeviceIoResult::echoMismatch);
    EXPECT_EQ(WriteSInt(1, 0x0005, 3), DeviceIoResult::success);
}

TEST(TarveskIoTimeouts, FirstBudgetGovernsWritesSecondReads) {
    // The device answers only the kind of request whose budget is long, so no late answer to a call
    // that ran out of budget can reach the next one.
    VirtualSerialLine line;
    auto answerWrites = std::make_shared<std::atomic<bool>>(false);
    line.startResponder([answerWrites](const Bytes& request) {
        const bool write = request[1] == 0x06;
        if (write != answerWrites->load())
            return VirtualSerialLine::Reply{};
        return replyWith(write ? request : frames::readReply(1, {5}));
    });
    SetupTimeoutRW(0, kLongBudget); // before the port is open
    ASSERT_EQ(OpenPort(line.portName().c_str(), kSpeed9600, 8, 0, 0), DeviceIoResult::success);
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::success);
    EXPECT_EQ(WriteSInt(1, 100, 5), DeviceIoResult::noReply);
    ASSERT_TRUE(line.waitForRequests(2)); // the device has passed over that write
    answerWrites->store(true);
    SetupTimeoutRW(kLongBudget, 0);
    EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::noReply);
    EXPECT_EQ(WriteSInt(1, 100, 5), DeviceIoResult::success);
    ClosePort();
}

TEST(TarveskIoTransaction, RequestNotWrittenWhenTheLineIsGone) {
    // A pseudo-terminal whose far end is closed refuses every write.
    int far = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(far, 0);
    ASSERT_EQ(::grantpt(far), 0);
    ASSERT_EQ(::unlockpt(far), 0);
    const std::string path = ::ptsname(far);
    SetupTimeoutRW(10, 10);
    ASSERT_EQ(OpenPort(std::u16string(path.begin(), path.end()).c_str(), kSpeed9600, 8, 0, 0), DeviceIoResult::success);
    ::close(far);
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::requestNotWritten);
    EXPECT_EQ(WriteSInt(1, 100, 1), DeviceIoResult::requestNotWritten);
    ClosePort();
}

TEST(TarveskIoLibrary, ResultCodesAreTheDocumentedNumbers) {
    using namespace DeviceIoResult;
    const std::pair<std::int32_t, std::int32_t> codes[] = {
        {success, 0},           {cannotOpen, -1},       {setupRefused, -2},       {bufferTooSmall, -3},
        {tooManyRegisters, -100}, {echoMismatch, -101}, {noReply, -102},          {exceptionReply, -103},
        {crcError, -104},       {foreignReply, -105},   {portClosed, -106},       {requestNotWritten, -107},
        {replyOverflow, -108}};
    for (auto [code, number] : codes)
        EXPECT_EQ(code, number);
}

TEST_F(TarveskIo, NullValueIsRefusedBeforeAnythingIsSent) {
    answerAlways(line, frames::readReply(1, {5}));
    EXPECT_EQ(ReadSInt(1, 100, nullptr), DeviceIoResult::bufferTooSmall);
    EXPECT_EQ(ReadUInt(1, 100, nullptr), DeviceIoResult::bufferTooSmall);
    line.stopResponder();
    EXPECT_TRUE(line.requests().empty());
}

// A device on a real line: 8N2, every byte at its wire time, answering 5 ms after the request has arrived.
// At 1200 bit/s the request alone takes 73 ms, more than the whole time-out.
TEST(TarveskIoPacedLine, ReadsSucceedWithinTheirTimeOut) {
    struct Case {
        std::uint32_t speedCode, baud, timeout;
        int reads;
    };
    const Case cases[] = {{kSpeed9600, 9600, 50, 20}, {4294967295u, 1200, 100, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        VirtualSerialLine line;
        line.setPacing(c.baud, 11);
        line.startResponder([](const Bytes&) { return VirtualSerialLine::Reply{{frames::readReply(1, {417}), 5ms}}; });
        SetupTimeoutRW(c.timeout, c.timeout);
        ASSERT_EQ(OpenPort(line.portName().c_str(), c.speedCode, 8, 0, 2), DeviceIoResult::success);
        // A read is only excused when a busy machine held the device's own thread back, and only a few times.
        int excused = 0;
        for (int i = 0; i < c.reads; ++i) {
            std::int32_t value = 0;
            line.takeLateness();
            const std::int32_t result = ReadSInt(1, 100, &value);
            if (result != DeviceIoResult::success && line.takeLateness() > 5ms && ++excused <= 5) {
                --i;
                continue;
            }
            EXPECT_EQ(result, DeviceIoResult::success) << i;
            EXPECT_EQ(value, 417);
        }
        ClosePort();
    }
}

// The time-out counts from when the request has left the line: 8 characters of 11 bits at 9600 bit/s.
TEST_F(TarveskIo, SilentDeviceCostsTheTimeOutAfterTheRequest) {
    ASSERT_EQ(OpenPort(line.portName().c_str(), kSpeed9600, 8, 0, 2), DeviceIoResult::success);
    SetupTimeoutRW(50, 50);
    const auto expected = 50ms + std::chrono::microseconds(8 * 11 * 1000000 / 9600);
    std::int32_t value = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::noReply);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, expected);
    EXPECT_LT(took, expected + 2s) << "loosely: the machine may be busy";
}

// A program that ends while a reply is awaited: a read or write waiting on a silent device for 2^32-1 ms (the
// time-out an unsigned field takes from -1) ends once another thread aborts it; later calls are refused at
// once until the port is opened again.
TEST(TarveskIoAbort, AWaitingTransactionEndsAndTheNextOnesAreRefusedUntilOpen) {
    struct Case {
        const char* name;
        std::function<std::int32_t()> call;
    };
    std::int32_t value = 0;
    const Case cases[] = {{"read", [&value] { return ReadSInt(1, 100, &value); }},
                          {"write", [] { return WriteSInt(1, 100, 7); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualSerialLine line;
        line.startResponder([](const Bytes&) { return VirtualSerialLine::Reply{}; });
        SetupTimeoutRW(0xFFFFFFFFu, 0xFFFFFFFFu);
        ASSERT_EQ(OpenPort(line.portName().c_str(), kSpeed9600, 8, 0, 0), DeviceIoResult::success);
        std::atomic<std::int32_t> result = 1;
        std::thread caller([&] { result = c.call(); });
        EXPECT_TRUE(line.waitForRequests(1)) << "the call is waiting for its reply";
        EXPECT_EQ(AbortTransaction(), DeviceIoResult::success);
        caller.join(); // never returns without the abort
        EXPECT_EQ(result.load(), DeviceIoResult::portClosed);
        EXPECT_EQ(c.call(), DeviceIoResult::portClosed) << "refused until the port is opened again";
        EXPECT_EQ(line.requests().size(), 1u) << "a refused call sends nothing";
        SetupTimeoutRW(0, 0);
        ASSERT_EQ(OpenPort(line.portName().c_str(), kSpeed9600, 8, 0, 0), DeviceIoResult::success);
        EXPECT_EQ(c.call(), DeviceIoResult::noReply) << "opening again clears the abort";
        ClosePort();
    }
}

// A search of the line asks one address after another. A probe that met complete silence lets the next
// request go out at once (its own wait was the quiet line); a read that timed out, or a probe during which
// stray bytes came, keeps the wait for two quiet budgets before the next request.
TEST(TarveskIoProbe, OnlyASilentProbeSkipsTheWaitForAQuietLine) {
    constexpr std::uint32_t kBudget = 300;
    struct Case {
        const char* name;
        std::int32_t (*first)(std::uint32_t, std::uint32_t, std::uint32_t*);
        bool strayByte;
        bool nextWaits;
    } cases[] = {{"read", ReadUInt, false, true},
                 {"silent probe", ProbeUInt, false, false},
                 {"probe with a stray byte", ProbeUInt, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualSerialLine line;
        ASSERT_EQ(OpenPort(line.portName().c_str(), kSpeed9600, 8, 0, 2), DeviceIoResult::success);
        SetupTimeoutRW(kBudget, kBudget);
        std::thread device([&] {
            line.receive(8);
            if (c.strayByte)
                line.send({0x55});
        });
        std::uint32_t value = 0;
        EXPECT_EQ(c.first(1, 203, &value), DeviceIoResult::noReply);
        device.join();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ProbeUInt(2, 203, &value), DeviceIoResult::noReply);
        const auto took = std::chrono::steady_clock::now() - start;
        // One budget for the second probe itself; a wait for the quiet line adds two more.
        if (c.nextWaits)
            EXPECT_GE(took, 3 * std::chrono::milliseconds(kBudget));
        else
            EXPECT_LT(took, 2 * std::chrono::milliseconds(kBudget)) << "loosely: the machine may be busy";
        ClosePort();
    }
}

TEST_F(TarveskIo, ProbeReadsLikeReadUInt) {
    answerAlways(line, frames::readReply(1, {0xFFFE}));
    std::uint32_t value = 0;
    EXPECT_EQ(ProbeUInt(1, 203, &value), DeviceIoResult::success);
    EXPECT_EQ(value, 0xFFFEu);
}
