// Gateway addresses as a user types them into a port field.
#include "NetworkPortName.h"

#include <gtest/gtest.h>

namespace {

using Kind = NetworkPortName::Kind;

TEST(NetworkPortName, AcceptedAddressesGiveKindHostAndPort) {
    struct Case {
        const char* text;
        Kind kind;
        const char* host;
        std::uint16_t port;
    };
    // Ports 1 and 65535 are the ends of the accepted range. Leading zeros do no harm: "00502"
    // gives 502. An IPv6 host keeps its brackets, which set its own colons apart from the one
    // before the port.
    const Case cases[] = {
        {"rtu+tcp://192.168.1.50:4001", Kind::RtuOverTcp, "192.168.1.50", 4001},
        {"tcp://gateway.lift.local:502", Kind::ModbusTcp, "gateway.lift.local", 502},
        {"tcp://localhost:1", Kind::ModbusTcp, "localhost", 1},
        {"rtu+tcp://moxa-3:65535", Kind::RtuOverTcp, "moxa-3", 65535},
        {"tcp://[fe80::1]:502", Kind::ModbusTcp, "[fe80::1]", 502},
        {"tcp://10.0.0.1:00502", Kind::ModbusTcp, "10.0.0.1", 502},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(NetworkPortName::looksLikeOne(c.text));
        const auto address = NetworkPortName::parse(c.text);
        // Ends the test on a refused address, because the checks below dereference it.
        ASSERT_TRUE(address);
        EXPECT_EQ(address->kind, c.kind);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
    }
}

TEST(NetworkPortName, RefusedAddresses) {
    // Ports 0 and 65536 lie just outside the range, a sign is refused even before a valid number
    // ("+502"), the scheme must be in lower case, and further colons are accepted only inside
    // brackets.
    for (const char* text : {"tcp://host:0", "tcp://host:65536", "tcp://host:123456", "tcp://host:", "tcp://host",
                             "tcp://:502", "rtu+tcp://ho st:502", "tcp://host:50a", "tcp://host:-1",
                             "udp://host:502", "rtu://host:502", "TCP://host:502", "tcp://a:b:502",
                             "tcp://host/x:502", "tcp://[fe80::1:502", "tcp://[]:502", "tcp://user@host:502",
                             "ttyUSB0", "/dev/serial/by-id/usb-FTDI-if00-port0", "", "tcp://host:+502"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(NetworkPortName::parse(text));
    }
}

TEST(NetworkPortName, OnlyAnAddressWithASchemeLooksLikeOne) {
    EXPECT_TRUE(NetworkPortName::looksLikeOne("tcp://"));
    EXPECT_TRUE(NetworkPortName::looksLikeOne("udp://x:1"));
    EXPECT_FALSE(NetworkPortName::looksLikeOne("ttyUSB0"));
    EXPECT_FALSE(NetworkPortName::looksLikeOne("/run/user/0/vkp417/VKP417L-1"));
}

} // namespace
