// The stored link settings, their defaults and their mapping to the arguments of OpenPort.
#include "ConfiguratorTestSupport.h"
#include "settings/LinkSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkSettings, DefaultsWhenNothingIsStored) {
    clearStore();
    const LinkSettings link = LinkSettings::load();
    EXPECT_EQ(link.port, QStringLiteral("COM1"));
    EXPECT_EQ(link.speed, 2);
    EXPECT_EQ(link.dataBits, 0);
    EXPECT_EQ(link.parity, 0);
    EXPECT_EQ(link.stopBits, 2);
    EXPECT_EQ(link.writeTimeout, 100);
    EXPECT_EQ(link.readTimeout, 100);
    EXPECT_EQ(link.address, 1);
    EXPECT_EQ(link.control, 0);
}

TEST(LinkSettings, StoresEveryValueButControlUnderItsName) {
    clearStore();
    ConfiguratorStore().setValue(QStringLiteral("com_control"), 7);
    const LinkSettings written{QStringLiteral("/run/x/vkp417/sim"), 3, 0, 1, 0, 250, 300, 17, 0};
    written.store();
    const LinkSettings read = LinkSettings::load();
    EXPECT_EQ(read.port, written.port);
    EXPECT_EQ(read.speed, 3);
    EXPECT_EQ(read.parity, 1);
    EXPECT_EQ(read.stopBits, 0);
    EXPECT_EQ(read.writeTimeout, 250);
    EXPECT_EQ(read.readTimeout, 300);
    EXPECT_EQ(read.address, 17);
    EXPECT_EQ(read.control, 7) << "com_control is never written";
    QStringList names = storedNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"com_adress", "com_bites", "com_control", "com_parity", "com_port",
                                  "com_speed", "com_stop", "com_timeRd", "com_timeWr"}));
}

TEST(LinkSettings, SpeedPositionBecomesTheLibrarySpeedCode) {
    const std::pair<int, std::uint32_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {7, 7}};
    for (auto [position, code] : cases) {
        SCOPED_TRACE(position);
        LinkSettings link;
        link.speed = position;
        EXPECT_EQ(link.speedCode(), code);
    }
}

} // namespace
