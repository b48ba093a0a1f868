#pragma once
// The serial ports a settings window offers: serial devices present under /dev (ttyUSB*, ttyACM*, ttyAMA*,
// and ttyS* with a real UART behind it) by bare name, or by their stable name under /dev/serial/by-id/ when
// udev gives them one (a USB adapter keeps it when it is plugged in again, while ttyUSB0 may become
// ttyUSB1), plus the full paths of the links that running relay simulators publish, all in natural order
// ("ttyS2" before "ttyS10"). No windows, no Qt.

#include <string>
#include <string_view>
#include <vector>

// One port of the list.
struct PortEntry {
    std::string name;        // what is stored and opened: a bare device name, a by-id path, a simulator link
    std::string device;      // the bare device name behind it ("ttyUSB0"); empty for a simulator link
    std::string description; // the adapter: maker, product, serial number; empty when unknown
    bool operator==(const PortEntry&) const = default;
};

class PortScan {
public:
    // Where the scan looks: the device folder (with serial/by-id/ below it), the kernel's sysfs and the
    // simulators' link folder.
    struct Roots {
        std::string devices;
        std::string sysfs;
        std::string links;
    };
    // /dev, /sys and this user's simulator folder.
    static Roots systemRoots();

    // The ports of this machine and this user's simulators.
    static std::vector<PortEntry> presentEntries();
    static std::vector<PortEntry> presentEntries(const Roots& roots);
    // Their names only.
    static std::vector<std::string> presentPorts();
    // The same over the given folders: device nodes in `deviceFolder` (listed by bare name, or by their
    // by-id path), simulator links in `linkFolder` (listed by full path). A missing folder contributes
    // nothing.
    static std::vector<std::string> presentPorts(const std::string& deviceFolder,
                                                 const std::string& linkFolder);

    // What a list shows for an entry: the adapter and its current device ("FTDI FT232R USB UART A5028
    // (ttyUSB0)"), or the name where nothing describes it.
    static std::string label(const PortEntry& entry);
    // The entry name a stored name stands for: a device stored by its bare name or /dev path before it was
    // offered by its stable name gives that stable name; any other name comes back as it is.
    static std::string stableName(const std::string& stored, const std::vector<PortEntry>& entries);
    // The adapter behind tty device `device` as sysfs describes its USB device: manufacturer, product and
    // serial number; empty when sysfs knows none of them.
    static std::string sysfsDescription(const std::string& sysfs, const std::string& device);
    // The adapter as its by-id link name tells: "usb-FTDI_FT232R_USB_UART_A5028-if00-port0" gives
    // "FTDI FT232R USB UART A5028".
    static std::string byIdDescription(std::string_view linkName);

    // Where simulators publish their links: $XDG_RUNTIME_DIR/vkp417, or /tmp/vkp417-<uid> without a runtime
    // folder.
    static std::string simulatorLinkFolder();

    // A port is present when it opens, or when it exists but is refused (EACCES) or held (EBUSY).
    static bool isPresent(const std::string& path);

    // Natural order: runs of digits compare by their number, everything else character by character.
    static bool naturalLess(std::string_view a, std::string_view b);
};
