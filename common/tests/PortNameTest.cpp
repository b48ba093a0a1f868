// What a port name stands for: a serial device's path or a network gateway's address.
#include "PortName.h"

#include <gtest/gtest.h>

namespace {

TEST(PortName, ANameIsASerialPathOrAGateway) {
    struct Case {
        std::u16string name;
        bool gateway;
        std::optional<std::string> path;
        std::optional<std::uint16_t> gatewayPort; // none: no usable gateway address
        std::size_t pathUnits;                    // the device path's units with the terminator
    };
    const Case cases[] = {
        {u"ttyUSB0", false, "/dev/ttyUSB0", std::nullopt, 13},
        {u"/run/user/1000/vkp417/sim1", false, "/run/user/1000/vkp417/sim1", std::nullopt, 27},
        {u"a/../b", false, std::nullopt, std::nullopt, 12},
        {u"rtu+tcp://127.0.0.1:4001", true, std::nullopt, 4001, 30},
        {u"tcp://[::1]:502", true, std::nullopt, 502, 21},
        {u"tcp://host", true, std::nullopt, std::nullopt, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        const PortName name(c.name);
        EXPECT_EQ(name.text(), c.name);
        EXPECT_EQ(name.isGateway(), c.gateway);
        EXPECT_EQ(name.devicePath(), c.path);
        EXPECT_EQ(name.gateway().has_value(), c.gatewayPort.has_value());
        if (name.gateway() && c.gatewayPort) {
            EXPECT_EQ(name.gateway()->port, *c.gatewayPort);
        }
        EXPECT_EQ(name.devicePathUnits(), c.pathUnits);
    }
}

} // namespace
