// The stored link settings, their defaults and their mapping to the arguments of OpenPort.
#include "ConfiguratorTestSupport.h"
#include "FileModes.h"
#include "TestEnvironment.h"
#include "settings/LinkSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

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
    const LinkSettings written{QStringLiteral("/run/x/vkp417/sim"), 3, 0, 1, 0, 250, 300, 17, 0, true};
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
    EXPECT_TRUE(read.rs485);
    QStringList names = storedNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"com_adress", "com_bites", "com_control", "com_parity", "com_port",
                                  "com_rs485", "com_speed", "com_stop", "com_timeRd", "com_timeWr"}));
}

// The file is the user's alone (less what the umask takes), and a file an older configurator left readable to
// others loses those bits; the folder made for it is the user's too.
TEST(LinkSettings, TheStoreFileIsTheUsersAlone) {
    const QString folder = testenv::configHome() + "/Tarvesk";
    const QString file = folder + "/Configurator.conf";
    // The umask, the file's mode before (0: no folder either).
    const std::pair<mode_t, int> cases[] = {{022, 0}, {077, 0}, {022, 0644}, {077, 0644}};
    for (const auto& [mask, before] : cases) {
        SCOPED_TRACE("umask 0" + QString::number(mask, 8).toStdString() + ", before " +
                     QString::number(before, 8).toStdString());
        if (before == 0)
            ASSERT_TRUE(QDir(folder).removeRecursively());
        else
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(before)), 0);
        const testenv::ScopedUmask umask(mask);
        LinkSettings written;
        written.address = 33;
        written.store();
        EXPECT_EQ(testenv::fileMode(file), 0600) << std::oct << testenv::fileMode(file);
        EXPECT_EQ(testenv::fileMode(folder), 0700) << std::oct << testenv::fileMode(folder);
        EXPECT_EQ(LinkSettings::load().address, 33);
    }
}

// A stable name longer than the library's 49-character device paths reaches it as the device it names now;
// every other name as it is.
TEST(LinkSettings, LongStableNamesReachTheLibraryAsTheirDevice) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString longName =
        folder.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-with-a-long-name"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), longName));
    const QString gone = folder.filePath(QStringLiteral("usb-Unplugged_Adapter_With_A_Long_Name_0001-if00-port0"));
    const std::pair<QString, QString> cases[] = {
        {longName, QStringLiteral("/dev/null")},
        {gone, gone},
        {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0")},
        {QStringLiteral("ttyS0"), QStringLiteral("ttyS0")},
        {QStringLiteral("rtu+tcp://a-rather-long-gateway-host-name.lift.example.org:4001"),
         QStringLiteral("rtu+tcp://a-rather-long-gateway-host-name.lift.example.org:4001")},
    };
    for (const auto& [stored, handed] : cases) {
        LinkSettings link;
        link.port = stored;
        EXPECT_EQ(link.libraryPortName(), handed) << stored.toStdString();
    }
}

// A stored address no device answers at (an old setting, an edited file) is loaded as the default, so that
// no transfer and no version read ever sends to the broadcast or to an address cut to its byte.
TEST(LinkSettings, AStoredAddressOutside1To247LoadsAsTheDefault) {
    const std::pair<QVariant, int> cases[] = {{0, 1},   {-3, 1},   {248, 1},         {300, 1},
                                              {2147483647LL, 1},    {4294967297LL, 1}, {QStringLiteral("x"), 1},
                                              {1, 1},   {247, 247}, {17, 17}};
    for (const auto& [stored, loaded] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        clearStore();
        ConfiguratorStore().setValue(QStringLiteral("com_adress"), stored);
        EXPECT_EQ(LinkSettings::load().address, loaded);
    }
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
