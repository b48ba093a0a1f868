// The port scan over a temporary device folder, the temporary runtime folder and a running simulator.
#include "PortScan.h"
#include "SerialLine.h"
#include "SimulatorProcess.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

bool contains(const std::vector<std::string>& ports, const std::string& port) {
    return std::find(ports.begin(), ports.end(), port) != ports.end();
}

TEST(PortScan, NaturalOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"ttyS2", "ttyS10", true},
        {"ttyS10", "ttyS2", false},
        {"ttyS1", "ttyUSB0", true},
        {"ttyUSB9", "ttyUSB10", true},
        {"ttyACM0", "ttyS0", true},
        {"ttyS2", "ttyS2", false},
        {"ttyS", "ttyS0", true},
        {"ttyS007", "ttyS8", true},
        {"/run/user/1/vkp417/VKP417L-9", "/run/user/1/vkp417/VKP417L-10", true},
        {"/tmp/a", "ttyS0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(PortScan::naturalLess(c.a, c.b), c.less);
    }
}

TEST(PortScan, SimulatorFolderFollowsTheRuntimeFolder) {
    EXPECT_EQ(PortScan::simulatorLinkFolder(), testenv::runtimeDir().toStdString() + "/vkp417");
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(PortScan::simulatorLinkFolder(), "/tmp/vkp417-" + std::to_string(::getuid()));
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// Regular files stand in for device nodes here: what counts is the name filter and the open rule.
TEST(PortScan, DeviceFolderGivesPresentSerialNamesInNaturalOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path devices = dir.path().toStdString();
    for (const char* name :
         {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyAMA1", "tty5", "ttyUSB", "ttyUSBx", "null"})
        std::ofstream(devices / name) << "";
    // Present but refused: still offered (the open fails with EACCES unless we are root, then it opens).
    std::ofstream(devices / "ttyACM3") << "";
    fs::permissions(devices / "ttyACM3", fs::perms::none);
    // A link to a device that is gone is no port.
    fs::create_symlink(devices / "gone", devices / "ttyUSB7");

    const auto ports = PortScan::presentPorts(devices.string(), (devices / "no-links").string());
    EXPECT_EQ(ports, (std::vector<std::string>{"ttyACM0", "ttyACM3", "ttyAMA1", "ttyUSB2", "ttyUSB10"}));
}

TEST(PortScan, RunningSimulatorIsOfferedByItsLinkAlsoWhileHeld) {
    SimulatorProcess sim({"--link", "scan-test"});
    ASSERT_FALSE(sim.link().isEmpty());
    const std::string link = sim.link().toStdString();
    EXPECT_EQ(fs::path(link).parent_path().string(), PortScan::simulatorLinkFolder());
    // A link whose simulator has ended, and a hidden entry, are not offered.
    const fs::path folder = PortScan::simulatorLinkFolder();
    fs::create_symlink("/dev/pts/no-such-terminal", folder / "VKP417L-stale");
    fs::create_symlink(link, folder / ".hidden");

    auto ports = PortScan::presentPorts();
    EXPECT_TRUE(contains(ports, link));
    EXPECT_FALSE(contains(ports, (folder / "VKP417L-stale").string()));
    EXPECT_FALSE(contains(ports, (folder / ".hidden").string()));

    SerialLine holder;
    ASSERT_EQ(holder.open(link), 0);
    EXPECT_TRUE(PortScan::isPresent(link)) << "a port held by another program is present (EBUSY)";
    EXPECT_TRUE(contains(PortScan::presentPorts(), link));
    holder.close();

    fs::remove(folder / "VKP417L-stale");
    fs::remove(folder / ".hidden");
}

TEST(PortScan, NoSimulatorFolderGivesOnlyDevices) {
    const auto ports = PortScan::presentPorts("/dev", testenv::home().toStdString() + "/nowhere");
    for (const std::string& port : ports)
        EXPECT_NE(port.front(), '/') << port;
}

} // namespace
