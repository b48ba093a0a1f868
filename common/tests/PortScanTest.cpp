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
    // Digit runs compare as numbers, so "ttyS2" comes before "ttyS10", where plain text order
    // would put the 1 first. A name that is the beginning of another comes first, and equal names
    // give false, as a strict order for sorting must.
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
    // Copied into a string because the pointer from getenv need not stay valid once the variable
    // is removed.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    // EXPECT and not ASSERT: a mismatch must not leave the test before the next line restores the
    // variable, which later tests in this process may read.
    EXPECT_EQ(PortScan::simulatorLinkFolder(), "/tmp/vkp417-" + std::to_string(::getuid()));
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// Regular files stand in for device nodes here: what counts is the name filter and the open rule.
TEST(PortScan, DeviceFolderGivesPresentSerialNamesInNaturalOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path devices = dir.path().toStdString();
    // The first four pass the name filter. "tty5" and "null" lack an accepted prefix, and "ttyUSB"
    // and "ttyUSBx" have no number after theirs.
    for (const char* name :
         {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyAMA1", "tty5", "ttyUSB", "ttyUSBx", "null"})
        std::ofstream(devices / name) << "";
    // Present but refused: still offered (the open fails with EACCES unless we are root, then it opens).
    std::ofstream(devices / "ttyACM3") << "";
    fs::permissions(devices / "ttyACM3", fs::perms::none);
    // A link to a device that is gone is no port.
    fs::create_symlink(devices / "gone", devices / "ttyUSB7");

    // The second argument is the folder for simulator links. It does not exist here, so the result
    // comes from the device folder alone.
    const auto ports = PortScan::presentPorts(devices.string(), (devices / "no-links").string());
    EXPECT_EQ(ports, (std::vector<std::string>{"ttyACM0", "ttyACM3", "ttyAMA1", "ttyUSB2", "ttyUSB10"}));
}

// A device tree as udev and the kernel lay it out for two USB adapters, one with its USB texts in sysfs and
// one without, built from real folders, files and links.
class PortScanTree : public ::testing::Test {
protected:
    // Runs before each test, so each one gets its own tree in a fresh temporary folder, which
    // QTemporaryDir removes with the fixture.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        fs::create_directories(root / "dev/serial/by-id");
        for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0"})
            std::ofstream(root / "dev" / name) << "";
        byId("usb-FTDI_FT232R_USB_UART_A5028-if00-port0", "ttyUSB0");
        byId("usb-1a86_USB_Serial-if00-port0", "ttyUSB1");
        byId("usb-Gone_Adapter_7-if00-port0", "ttyUSB9"); // unplugged meanwhile: no port

        // The USB texts lie above the tty's own folder: "interface" one level up in 1-2:1.0, and
        // "manufacturer", "product" and "serial" two levels up in 1-2. Whoever starts from the
        // "device" link has to climb to find them.
        const fs::path usbDevice = root / "sys/devices/pci0000:00/usb1/1-2";
        const fs::path port = usbDevice / "1-2:1.0/ttyUSB0";
        fs::create_directories(port);
        std::ofstream(usbDevice / "manufacturer") << "FTDI\n";
        std::ofstream(usbDevice / "product") << "FT232R USB UART\n";
        std::ofstream(usbDevice / "serial") << "A5028\n";
        // The same text as "product" on purpose: the expected description "FTDI FT232R USB UART
        // A5028" must hold it only once.
        std::ofstream(usbDevice / "1-2:1.0/interface") << "FT232R USB UART\n";
        fs::create_directories(root / "sys/class/tty/ttyUSB0");
        fs::create_symlink(port, root / "sys/class/tty/ttyUSB0/device");
    }
    void byId(const char* link, const char* device) {
        // The target is relative, as udev writes it: two steps up from dev/serial/by-id is dev, so
        // "../../ttyUSB0" stays inside the temporary tree and never reaches the machine's real
        // /dev.
        fs::create_symlink(fs::path("../..") / device, root / "dev/serial/by-id" / link);
    }
    PortScan::Roots roots() const {
        // "no-links" is never created, which keeps simulator links out of the expected entries.
        return {(root / "dev").string(), (root / "sys").string(), (root / "no-links").string()};
    }
    std::string byIdPath(const char* link) const { return (root / "dev/serial/by-id" / link).string(); }

    QTemporaryDir dir;
    fs::path root;
};

TEST_F(PortScanTree, AdaptersAreOfferedByTheirStableNameWithTheirDescription) {
    // An adapter with a by-id link appears once, under that link and not again as ttyUSB0 or
    // ttyUSB1. ttyUSB1 has no sysfs texts, so its description comes from the link's name. ttyACM0
    // has neither and keeps its plain name with an empty description.
    const std::vector<PortEntry> expected = {
        {byIdPath("usb-1a86_USB_Serial-if00-port0"), "ttyUSB1", "1a86 USB Serial"},
        {byIdPath("usb-FTDI_FT232R_USB_UART_A5028-if00-port0"), "ttyUSB0", "FTDI FT232R USB UART A5028"},
        {"ttyACM0", "ttyACM0", ""},
    };
    EXPECT_EQ(PortScan::presentEntries(roots()), expected);
    // The device name goes in brackets after a description; without a description it is the whole
    // label.
    EXPECT_EQ(PortScan::label(expected[1]), "FTDI FT232R USB UART A5028 (ttyUSB0)");
    EXPECT_EQ(PortScan::label(expected[2]), "ttyACM0");
}

TEST_F(PortScanTree, ADeviceStoredByItsOldNameStandsForItsStableName) {
    const auto entries = PortScan::presentEntries(roots());
    const std::string stable = byIdPath("usb-FTDI_FT232R_USB_UART_A5028-if00-port0");
    // The short name, the full device path and the stable name itself all lead to the same entry,
    // so applying stableName twice changes nothing.
    EXPECT_EQ(PortScan::stableName("ttyUSB0", entries), stable);
    EXPECT_EQ(PortScan::stableName("/dev/ttyUSB0", entries), stable);
    EXPECT_EQ(PortScan::stableName(stable, entries), stable);
    EXPECT_EQ(PortScan::stableName("ttyACM0", entries), "ttyACM0");
    // A name that matches no entry, such as an unplugged device or a gateway address, comes back
    // unchanged, so a stored setting is not lost.
    EXPECT_EQ(PortScan::stableName("ttyUSB5", entries), "ttyUSB5");
    EXPECT_EQ(PortScan::stableName("tcp://gw:502", entries), "tcp://gw:502");
}

TEST(PortScan, SysfsKnowsNothingOfAMissingDevice) {
    QTemporaryDir dir;
    // The folder is empty, without even a class/tty; the answer is an empty text and not an error.
    EXPECT_EQ(PortScan::sysfsDescription(dir.path().toStdString(), "ttyUSB0"), "");
}

TEST(PortScan, ByIdNamesTellTheAdapter) {
    // The bus prefix ("usb-", "pci-") and the "-if00" or "-if00-port0" ending are cut and
    // underscores become spaces. A hyphen inside the rest stays, as in "USB2.0-Serial", and a name
    // without this pattern is returned whole.
    const std::pair<const char*, const char*> cases[] = {
        {"usb-FTDI_FT232R_USB_UART_A5028-if00-port0", "FTDI FT232R USB UART A5028"},
        {"usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0",
         "Silicon Labs CP2102 USB to UART Bridge Controller 0001"},
        {"usb-1a86_USB2.0-Serial-if00-port0", "1a86 USB2.0-Serial"},
        {"usb-Arduino_Uno_8573-if00", "Arduino Uno 8573"},
        {"pci-Intel_UART-if02", "Intel UART"},
        {"odd-name", "odd-name"},
    };
    for (const auto& [link, description] : cases)
        EXPECT_EQ(PortScan::byIdDescription(link), description) << link;
}

TEST(PortScan, RunningSimulatorIsOfferedByItsLinkAlsoWhileHeld) {
    SimulatorProcess sim({"--link", "scan-test"});
    // An empty link would mean that the simulator offers no port, and the checks below would have
    // nothing to look for.
    ASSERT_FALSE(sim.link().isEmpty());
    const std::string link = sim.link().toStdString();
    EXPECT_EQ(fs::path(link).parent_path().string(), PortScan::simulatorLinkFolder());
    // A link whose simulator has ended, and a hidden entry, are not offered.
    const fs::path folder = PortScan::simulatorLinkFolder();
    fs::create_symlink("/dev/pts/no-such-terminal", folder / "VKP417L-stale");
    // This entry leads to the live simulator, so only its leading dot can be the reason for
    // leaving it out.
    fs::create_symlink(link, folder / ".hidden");

    auto ports = PortScan::presentPorts();
    EXPECT_TRUE(contains(ports, link));
    EXPECT_FALSE(contains(ports, (folder / "VKP417L-stale").string()));
    EXPECT_FALSE(contains(ports, (folder / ".hidden").string()));

    // While this object holds the port, a second open fails. The scan has to take that failure as
    // a sign of presence, or a port in use would vanish from the list.
    SerialLine holder;
    ASSERT_EQ(holder.open(link), 0);
    EXPECT_TRUE(PortScan::isPresent(link)) << "a port held by another program is present (EBUSY)";
    EXPECT_TRUE(contains(PortScan::presentPorts(), link));
    holder.close();

    // Other tests of this process share the runtime folder, so the extra entries are removed
    // again.
    fs::remove(folder / "VKP417L-stale");
    fs::remove(folder / ".hidden");
}

TEST(PortScan, NoSimulatorFolderGivesOnlyDevices) {
    const auto ports = PortScan::presentPorts("/dev", testenv::home().toStdString() + "/nowhere");
    // Which devices exist depends on the machine, so only the form is checked: simulator links are
    // full paths, device names are not. An empty list passes too.
    for (const std::string& port : ports)
        EXPECT_NE(port.front(), '/') << port;
}

} // namespace
