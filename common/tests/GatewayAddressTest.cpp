/*
 * Checks how port names are sorted into network gateways and everything else. looksLikeGateway()
 * goes by how the name begins, while parse() must also accept host and port before it yields an
 * address. Asking both about each listed name gives three groups: accepted by both, recognised but
 * refused by parse(), and rejected by both. The last test runs the other way, from a name built by
 * loopbackName() back through parse().
 */
#include "GatewayAddress.h"

#include <gtest/gtest.h>

namespace {

using Framing = GatewayAddress::Framing;

// Narrows each UTF-16 unit to one char, which keeps ASCII names readable. The result goes only
// into trace messages, so no check depends on it.
std::string utf8(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

TEST(GatewayAddress, NetworkPortNamesGiveFramingHostAndPort) {
    struct Case {
        std::u16string_view name;
        Framing framing;
        std::string host;
        std::uint16_t port;
    };
    // The ports include both ends of the range, 1 and 65535. Leading zeros are accepted ("00502"
    // is 502), and an IPv6 host loses its brackets.
    const Case cases[] = {
        {u"rtu+tcp://192.168.1.20:4001", Framing::Rtu, "192.168.1.20", 4001},
        {u"tcp://gateway.lift.local:502", Framing::ModbusTcp, "gateway.lift.local", 502},
        {u"tcp://[fe80::1]:65535", Framing::ModbusTcp, "fe80::1", 65535},
        {u"rtu+tcp://localhost:1", Framing::Rtu, "localhost", 1},
        {u"tcp://localhost:1", Framing::ModbusTcp, "localhost", 1},
        {u"rtu+tcp://moxa-3:65535", Framing::Rtu, "moxa-3", 65535},
        {u"tcp://10.0.0.1:00502", Framing::ModbusTcp, "10.0.0.1", 502},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.name));
        EXPECT_TRUE(GatewayAddress::looksLikeGateway(c.name));
        const auto address = GatewayAddress::parse(c.name);
        // Must stop the test here, since the lines below dereference the optional.
        ASSERT_TRUE(address);
        EXPECT_EQ(address->framing, c.framing);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
    }
}

TEST(GatewayAddress, MalformedNamesAreRefused) {
    // Ports 0 and 65536 lie just outside the range. "fe80::1:502" has no brackets to show where
    // the host ends and the port begins.
    const std::u16string_view names[] = {
        u"tcp://host",          u"tcp://host:",          u"tcp://:502",           u"tcp://host:0",
        u"tcp://host:65536",    u"tcp://host:50x",       u"tcp://host:-1",        u"rtu+tcp://ho st:502",
        u"tcp://хост:502",      u"tcp://a/b:502",        u"tcp://[::1:502",       u"tcp://host:+502",
        u"tcp://host:123456",   u"tcp://a:b:502",        u"tcp://fe80::1:502",    u"tcp://[]:502",
        u"tcp://user@host:502", u"rtu+tcp://host\t:502", u"tcp://[fe80::1]x:502",
    };
    for (std::u16string_view name : names) {
        SCOPED_TRACE(utf8(name));
        // Still true for a malformed name: it is a network name with a mistake, not a serial port.
        EXPECT_TRUE(GatewayAddress::looksLikeGateway(name));
        EXPECT_FALSE(GatewayAddress::parse(name));
    }
}

TEST(GatewayAddress, SerialPortNamesAreNoNetworkNames) {
    for (std::u16string_view name :
         {u"ttyUSB0", u"/dev/serial/by-id/usb-FTDI-if00-port0", u"tcp:/host:502", u"TCP://host:502",
          u"udp://host:502", u"rtu://host:502", u"/run/user/0/vkp417/VKP417L-1", u""}) {
        SCOPED_TRACE(utf8(name));
        EXPECT_FALSE(GatewayAddress::looksLikeGateway(name));
        EXPECT_FALSE(GatewayAddress::parse(name));
    }
}

TEST(GatewayAddress, ALoopbackNameParsesBackToItsFramingAndPort) {
    for (GatewayAddress::Framing framing : {GatewayAddress::Framing::Rtu, GatewayAddress::Framing::ModbusTcp}) {
        const std::string name = GatewayAddress::loopbackName(framing, 40123);
        // Widening char by char is enough, as the loopback name is plain ASCII.
        const std::optional<GatewayAddress> address =
            GatewayAddress::parse(std::u16string(name.begin(), name.end()));
        ASSERT_TRUE(address) << name;
        EXPECT_EQ(address->framing, framing);
        EXPECT_EQ(address->host, "127.0.0.1");
        EXPECT_EQ(address->port, 40123);
    }
}

} // namespace
