/*
 * Feeds whole Modbus RTU frames to the handler and compares the replies byte for byte. The handler
 * works on a relay model that the test also holds, so a write sent as a frame can be checked in
 * the model, and time is passed by advancing the model. A reply without a value means silence on
 * the line, which is distinct from an exception reply.
 */
#include "RtuFrameHandler.h"
#include "TestRelay.h"

#include <gtest/gtest.h>

namespace {

using Bytes = RtuFrameHandler::Bytes;

// Builds the eight-byte request shared by functions 3 and 6: address, function, register and word,
// high bytes first, then the CRC. The word is a register count for function 3 and the new value
// for function 6.
Bytes request(std::uint8_t address, std::uint8_t function, int reg, int word) {
    return RtuFrameHandler::withCrc({address, function, static_cast<std::uint8_t>(reg >> 8),
                                     static_cast<std::uint8_t>(reg & 0xFF), static_cast<std::uint8_t>(word >> 8),
                                     static_cast<std::uint8_t>(word & 0xFF)});
}

Bytes exception(std::uint8_t function, std::uint8_t code) { return RtuFrameHandler::exceptionReply(1, function, code); }

// One frame and its expected answer; nullopt expects no answer at all.
struct Case {
    const char* what;
    Bytes frame;
    std::optional<Bytes> reply;
};

class RtuFrameHandlerTest : public testing::Test {
protected:
    // Must stay declared above handler_, whose initializer dereferences it. Members are also
    // destroyed in reverse order, so the relay outlives the handler.
    std::unique_ptr<RelayModel> relay_ = TestRelay::relay(Scenario::Idle, 30);
    RtuFrameHandler handler_{*relay_, 1};
};

TEST_F(RtuFrameHandlerTest, AnswersAsTheRelay) {
    Bytes badCrc = request(1, 3, 203, 1);
    // One flipped bit in the last CRC byte leaves the rest of the request valid.
    badCrc.back() ^= 1;
    // Seven bytes and a correct CRC: the frame is refused for its length with an exception, and
    // not met with silence as a CRC error would be.
    Bytes nineBytes = RtuFrameHandler::withCrc({1, 3, 0, 203, 0, 1, 0});
    // The cases run in order on one relay, so accepted writes persist. In the exceptions, code 1
    // refuses the function, 2 the register and 3 the value or count. Reading two registers from
    // 65535 would go beyond the 16-bit register numbers.
    const Case cases[] = {
        {"version", request(1, 3, 203, 1), RtuFrameHandler::withCrc({1, 3, 2, 0, 30})},
        {"rated currents, whole amperes", request(1, 3, 150, 2), RtuFrameHandler::withCrc({1, 3, 4, 0, 6, 0, 10})},
        {"no registers", request(1, 3, 100, 0), exception(3, 3)},
        {"126 registers", request(1, 3, 100, 126), exception(3, 3)},
        {"block running into a gap", request(1, 3, 130, 5), exception(3, 2)},
        {"missing register", request(1, 3, 400, 1), exception(3, 2)},
        {"past the last register", request(1, 3, 65535, 2), exception(3, 2)},
        {"write within limits", request(1, 6, 153, 20), request(1, 6, 153, 20)},
        {"write above the limit", request(1, 6, 153, 601), exception(6, 3)},
        {"write below the limit", request(1, 6, 153, 0), exception(6, 3)},
        {"write to a read-only row", request(1, 6, 196, 1), exception(6, 3)},
        {"write off the step of 5", request(1, 6, 188, 27), exception(6, 3)},
        {"write on the step of 5", request(1, 6, 188, 25), request(1, 6, 188, 25)},
        {"write to a measurement", request(1, 6, 100, 1), exception(6, 2)},
        {"unknown command", request(1, 6, 237, 12), exception(6, 3)},
        {"function 16", RtuFrameHandler::withCrc({1, 16, 0, 153, 0, 1, 2, 0, 20}), exception(16, 1)},
        {"function 4", request(1, 4, 100, 1), exception(4, 1)},
        {"request one byte too long", nineBytes, exception(3, 3)},
        {"bad CRC", badCrc, std::nullopt},
        {"another slave", request(2, 3, 203, 1), std::nullopt},
        {"broadcast", request(0, 6, 153, 20), std::nullopt},
        {"too short", Bytes{1, 3}, std::nullopt},
        {"empty", Bytes{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handler_.handle(c.frame), c.reply) << c.what;
    // The refused 601 and 0 came after the accepted 20 and must have left it alone.
    EXPECT_EQ(relay_->value(153), 20);
    EXPECT_EQ(relay_->value(188), 25);
}

TEST_F(RtuFrameHandlerTest, ReadsAllRegistersOfALongBlock) {
    auto reply = handler_.handle(request(1, 3, 243, 20));
    ASSERT_TRUE(reply);
    // Three header bytes and two CRC bytes around 20 registers of two bytes.
    ASSERT_EQ(reply->size(), 5u + 40u);
    EXPECT_EQ((*reply)[2], 40);
    EXPECT_TRUE(RtuFrameHandler::crcOk(*reply));
}

TEST_F(RtuFrameHandlerTest, RestartAnswersThenFallsSilentForThreeSeconds) {
    // The write is still echoed. The silence starts with the next request.
    EXPECT_EQ(handler_.handle(request(1, 6, 237, 88)), request(1, 6, 237, 88));
    EXPECT_FALSE(handler_.handle(request(1, 3, 203, 1)));
    relay_->advance(2.8);
    EXPECT_FALSE(handler_.handle(request(1, 3, 203, 1)));
    relay_->advance(0.4);
    EXPECT_TRUE(handler_.handle(request(1, 3, 203, 1)));
}

TEST(RtuFrameHandlerFirmware, CommandsAndPowerFactorsComeWithTheirFirmware) {
    struct {
        int firmware;
        bool powerFactors;
        bool commands;
    } const versions[] = {{24, false, false}, {25, true, false}, {26, true, true}, {30, true, true}};
    for (auto v : versions) {
        auto relay = TestRelay::relay(Scenario::Idle, v.firmware);
        RtuFrameHandler handler(*relay, 1);
        auto pf = handler.handle(request(1, 3, 141, 6));
        auto reset = handler.handle(request(1, 6, 237, 55));
        // A normal reply repeats function 3, while an exception reply sets the top bit and carries
        // 0x83. The reply is tested for presence first, because it is dereferenced next.
        EXPECT_EQ(pf && (*pf)[1] == 3, v.powerFactors) << v.firmware;
        EXPECT_EQ(reset == request(1, 6, 237, 55), v.commands) << v.firmware;
        EXPECT_EQ(handler.handle(request(1, 3, 203, 1)),
                  RtuFrameHandler::withCrc({1, 3, 2, 0, static_cast<std::uint8_t>(v.firmware)}));
    }
}

TEST(RtuFrameHandlerAddress, ServesItsOwnAddressOnly) {
    auto relay = TestRelay::relay();
    RtuFrameHandler handler(*relay, 17);
    // A frame for address 1 gets silence, not an exception: on a shared line another slave may own
    // that address.
    EXPECT_FALSE(handler.handle(request(1, 3, 203, 1)));
    auto reply = handler.handle(request(17, 3, 203, 1));
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[0], 17);
}

} // namespace
