// The panel link through network gateways: what the library adds to the line layer's gateway link (its result
// codes, the probe's silence, the "Ошибка COM" box of an open that fails, the cut-short of a connection).
#include "PanelLinkStrings.h"
#include "PanelLinkTest.h"
#include "ScriptedGateway.h"
#include "SerialLine.h"
#include "UnansweredListener.h"

#include <cerrno>
#include <chrono>
#include <clocale>
#include <string>
#include <thread>

namespace {

using Behaviour = ScriptedGateway::Behaviour;
using Framing = GatewayAddress::Framing;

constexpr Framing kBothFramings[] = {Framing::Rtu, Framing::ModbusTcp};
constexpr std::uint32_t kAddress = 1;

// Widens byte by byte, which is right for ASCII only, as the addresses built here are.
std::u16string utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The system texts below are the untranslated ones.
class GatewayTest : public PanelLinkTest {
protected:
    void SetUp() override {
        PanelLinkTest::SetUp();
        // Nothing sets the locale back, so it also holds for tests that run later in the same
        // process.
        std::setlocale(LC_MESSAGES, "C");
    }

    static std::int32_t openGateway(const std::u16string& name) {
        return dll_comOpen(name.c_str(), 0, 0, 2, 0);
    }

    // The value of one register, or the result code of the failed read.
    static std::int32_t readOne(std::uint32_t reg, std::int32_t tries = 1) {
        // The return value of the read is not needed, because a failed call leaves its result code
        // in the value. A register that held the same number as a code could not be told from a
        // failure, so the expected values must differ from the codes.
        std::int32_t value = 0;
        dll_Function03(kAddress, reg, &value, tries);
        return value;
    }
};

// Silence is tried again until the attempts run out, so three requests arrive. A gateway that
// reports that its device did not answer has itself replied, which ends the call after one request
// with the exception code.
TEST_F(GatewayTest, GatewayMisbehaviourGivesTheSerialResultCodes) {
    struct Case {
        Behaviour behaviour;
        std::int32_t code;
        long requests; // of the three attempts, those that reached the gateway
    };
    const Case cases[] = {
        {Behaviour::NeverAnswer, PanelLinkResult::noReply, 3},
        {Behaviour::DeviceDidNotAnswer, PanelLinkResult::exception, 1},
    };
    dll_SetTimeOuts(kSilentBudget, kSilentBudget);
    for (const Case& c : cases) {
        for (Framing framing : kBothFramings) {
            ScriptedGateway gateway(framing, c.behaviour);
            SCOPED_TRACE(SerialLine::toUtf8(gateway.portName()));
            ASSERT_EQ(openGateway(gateway.portName()), 1);
            EXPECT_EQ(readOne(203, 3), c.code);
            EXPECT_EQ(gateway.requests(), c.requests);
            dll_comClose();
        }
    }
}

// The same gateway reply that gives dll_Function03 the exception code must give the probe the code
// for no reply, as if nothing were connected at that address.
TEST_F(GatewayTest, AProbeTakesTheGatewaysNoAnswerForSilence) {
    dll_SetTimeOuts(kSilentBudget, kSilentBudget);
    for (Framing framing : kBothFramings) {
        ScriptedGateway gateway(framing, Behaviour::DeviceDidNotAnswer);
        SCOPED_TRACE(SerialLine::toUtf8(gateway.portName()));
        ASSERT_EQ(openGateway(gateway.portName()), 1);
        std::int32_t value = 0;
        EXPECT_EQ(dll_Probe03(kAddress, 203, &value), 0);
        EXPECT_EQ(value, PanelLinkResult::noReply);
        dll_comClose();
    }
}

TEST_F(GatewayTest, AGatewayThatRestartsIsReachedAgain) {
    for (Framing framing : kBothFramings) {
        ScriptedGateway gateway(framing, Behaviour::Answer);
        SCOPED_TRACE(SerialLine::toUtf8(gateway.portName()));
        dll_SetTimeOuts(kSilentBudget, kSilentBudget);
        ASSERT_EQ(openGateway(gateway.portName()), 1);
        ASSERT_EQ(readOne(203), 203 + ScriptedGateway::kValueOffset);

        // The gateway goes away while the library's port is open, and the port is not closed or
        // opened again by the test.
        gateway.stop();
        std::int32_t value = 0;
        EXPECT_EQ(dll_Function03_mult(kAddress, 203, &value, &value, 1, 1), 0) << "no gateway, no reply";
        // The wait allows several of the growing pauses to pass; reads are repeated until one
        // succeeds or 30 seconds are over. After a time-out the value check below fails.
        gateway.start();
        // The pause between attempts to connect grows to at most five seconds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::int32_t count = 1;
        while (dll_Function03_mult(kAddress, 203, &count, &value, 1, 1) != 1 &&
               std::chrono::steady_clock::now() < end) {
            // A failed call leaves its result code in the count, so the number wanted has to be
            // set again.
            count = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(value, 203 + ScriptedGateway::kValueOffset);
        // One connection from the open and one after the restart; more would mean that the library
        // reconnects when it need not.
        EXPECT_EQ(gateway.connections(), 2);
        EXPECT_EQ(dll_IsComOpen(), 1);
        dll_comClose();
    }
    EXPECT_TRUE(boxes().empty()) << "reading through a gateway that is away shows no box";
}

// Nothing listens on the chosen port, so the system refuses the connection at once and the open
// fails without waiting for a time-out.
TEST_F(GatewayTest, ARefusedConnectionFailsTheOpenWithTheSystemText) {
    const std::u16string name = utf16("rtu+tcp://127.0.0.1:" + std::to_string(ScriptedGateway::unusedPort()));
    EXPECT_EQ(openGateway(name), 0);
    EXPECT_EQ(dll_IsComOpen(), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, PanelLinkText::comErrorCaption);
    EXPECT_EQ(boxes()[0].text, cannotOpenText(name, ECONNREFUSED, u"Connection refused"));
}

TEST_F(GatewayTest, TheCutShortEndsAConnectionAttemptThatHangs) {
    UnansweredListener listener;
    const std::u16string name = utf16("tcp://127.0.0.1:" + std::to_string(listener.port()));
    // The open blocks this thread, so the cut-short has to come from another one. The 300 ms let
    // the open get into its wait for the connection first.
    std::thread closing([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        dll_comAbort();
    });
    EXPECT_EQ(openGateway(name), 0);
    // Joined before the assertion that can leave the test, since destroying a thread that has not
    // been joined ends the process.
    closing.join();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, cannotOpenText(name, ECANCELED, u"Operation canceled")) << "not the connect time-out";
}

TEST_F(GatewayTest, AHostThatDoesNotResolveOrAMalformedNameFailsTheOpen) {
    struct Case {
        std::u16string name;
        std::u16string description;
    };
    // The names under .invalid are reserved and never resolve. The other cases lack a port, lack a
    // host, and have a port above the limit of 65535.
    const Case cases[] = {
        {u"tcp://no-such-gateway.invalid:502", PanelLinkText::hostNotFound},
        {u"tcp://127.0.0.1", PanelLinkText::badGatewayName},
        {u"rtu+tcp://:502", PanelLinkText::badGatewayName},
        {u"tcp://127.0.0.1:70000", PanelLinkText::badGatewayName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SerialLine::toUtf8(c.name));
        // Emptied for every case, so that the check for exactly one box counts this open alone.
        boxes().clear();
        EXPECT_EQ(openGateway(c.name), 0);
        EXPECT_EQ(dll_IsComOpen(), 0);
        ASSERT_EQ(boxes().size(), 1u);
        const std::u16string& text = boxes()[0].text;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // text begins with the given prefix; the description may follow anywhere after it.
        EXPECT_EQ(text.rfind(PanelLinkText::cannotOpen + c.name + PanelLinkText::comErrorLine2, 0), 0u);
        EXPECT_NE(text.find(c.description), std::u16string::npos);
    }
}

} // namespace
