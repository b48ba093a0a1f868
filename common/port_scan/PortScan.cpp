/*
 * Lists the serial ports and simulator links that exist, with a description where one is found.
 * presentEntries() collects the device nodes, replaces those that have a by-id link with the
 * link's path, adds the rest under their bare names, appends the simulator links and sorts
 * everything. The passes share one device list from which linked devices are removed, so their
 * order matters. Probing briefly opens the devices. Unreadable folders and description files yield
 * empty results instead of errors.
 */
#include "PortScan.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSerialFamilies[] = {"ttyUSB", "ttyACM", "ttyAMA", "ttyS"};

bool isDigit(char c) {
    // The cast is required: isdigit() is undefined for a negative char, which a non-ASCII byte can
    // be.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// "ttyS" followed by digits only, for each family.
std::string_view serialFamily(std::string_view name) {
    // At least one digit must follow, so "ttyS0" matches while "ttyS" and "ttySAC0" do not. The
    // returned view points into the constant table, so it outlives `name`.
    for (std::string_view family : kSerialFamilies)
        if (name.size() > family.size() && name.starts_with(family) &&
            std::all_of(name.begin() + static_cast<long>(family.size()), name.end(), isDigit))
            return family;
    return {};
}

int openForProbe(const std::string& path) {
    // Without O_NOCTTY the probed terminal could become the program's controlling terminal;
    // without O_NONBLOCK the open could wait for a carrier.
    return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// The kernel creates ttyS nodes for UARTs that may not exist; their type is PORT_UNKNOWN (0). The type is
// asked from the open port, or from sysfs when the port cannot be opened here.
bool hasUart(const std::string& path, const std::string& name, const std::string& sysfs) {
    const int fd = openForProbe(path);
    if (fd >= 0) {
        serial_struct info{};
        const bool known = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
        ::close(fd);
        return known;
    }
    int type = PORT_UNKNOWN;
    // A missing file leaves PORT_UNKNOWN in place, and unparsable text stores 0, the same value,
    // so both mean no UART.
    std::ifstream(sysfs + "/class/tty/" + name + "/type") >> type;
    return type != PORT_UNKNOWN;
}

std::vector<fs::path> entries(const std::string& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    // The error_code forms keep a missing folder or a failed step from throwing; what was found
    // until then is returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        found.push_back(it->path());
    return found;
}

std::string_view digitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return text.substr(from, end - from);
}

// Compares two runs of digits by their value, without overflow: leading zeros aside, the longer is larger.
int compareNumbers(std::string_view a, std::string_view b) {
    // A run of zeros strips to nothing, so "0" and "00" are equal. "10" beats "9" by length alone.
    const auto strip = [](std::string_view run) {
        const std::size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // At equal length, digit by digit order is also the order by value.
    return a.compare(b);
}

std::string firstLine(const fs::path& file) {
    std::string line;
    // A file that does not exist leaves the line empty, which joined() then skips.
    std::getline(std::ifstream(file), line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

std::string joined(std::initializer_list<std::string> parts) {
    // Empty parts leave no double blank: "A", "" and "C" give "A C".
    std::string out;
    for (const std::string& part : parts)
        if (!part.empty())
            out += (out.empty() ? "" : " ") + part;
    return out;
}

// The serial devices present in the device folder, by bare name.
std::vector<std::string> presentDevices(const PortScan::Roots& roots) {
    std::vector<std::string> devices;
    for (const fs::path& entry : entries(roots.devices)) {
        const std::string name = entry.filename().string();
        const std::string_view family = serialFamily(name);
        if (family.empty() || !PortScan::isPresent(entry.string()))
            continue;
        // Only ttyS nodes need this second probe, since they can exist without hardware behind
        // them.
        if (family == "ttyS" && !hasUart(entry.string(), name, roots.sysfs))
            continue;
        devices.push_back(name);
    }
    return devices;
}

// The by-id links to present devices; each such device leaves `devices`.
std::vector<PortEntry> stablyNamed(const PortScan::Roots& roots, std::vector<std::string>& devices) {
    std::vector<PortEntry> found;
    const std::string folder = roots.devices + "/serial/by-id";
    for (const fs::path& link : entries(folder)) {
        std::error_code error;
        // Follows the link to its node, so a link to ../../ttyUSB0 gives "ttyUSB0". A dangling
        // link sets `error` and is skipped below.
        const std::string device = fs::canonical(link, error).filename().string();
        const auto present = std::find(devices.begin(), devices.end(), device);
        if (error || present == devices.end())
            continue;
        // Removing the device keeps it from being listed again under its bare name, and a second
        // link to it finds nothing and is skipped.
        devices.erase(present);
        std::string description = PortScan::sysfsDescription(roots.sysfs, device);
        if (description.empty())
            description = PortScan::byIdDescription(link.filename().string());
        found.push_back({folder + "/" + link.filename().string(), device, description});
    }
    return found;
}

} // namespace

PortScan::Roots PortScan::systemRoots() {
    return {"/dev", "/sys", simulatorLinkFolder()};
}

std::vector<PortEntry> PortScan::presentEntries() {
    return presentEntries(systemRoots());
}

std::vector<PortEntry> PortScan::presentEntries(const Roots& roots) {
    // stablyNamed() shortens `devices`, so the loop after it sees only those without a by-id link.
    std::vector<std::string> devices = presentDevices(roots);
    std::vector<PortEntry> ports = stablyNamed(roots, devices);
    for (const std::string& device : devices)
        ports.push_back({device, device, {}});
    // Simulator links carry an empty device name, by which stableName() knows to pass over them.
    for (const fs::path& entry : entries(roots.links))
        if (!entry.filename().string().starts_with('.') && isPresent(entry.string()))
            ports.push_back({entry.string(), {}, {}});
    std::sort(ports.begin(), ports.end(),
              [](const PortEntry& a, const PortEntry& b) { return naturalLess(a.name, b.name); });
    return ports;
}

std::vector<std::string> PortScan::presentPorts() {
    return presentPorts("/dev", simulatorLinkFolder());
}

std::vector<std::string> PortScan::presentPorts(const std::string& deviceFolder,
                                                const std::string& linkFolder) {
    std::vector<std::string> names;
    for (const PortEntry& entry : presentEntries({deviceFolder, "/sys", linkFolder}))
        names.push_back(entry.name);
    return names;
}

std::string PortScan::label(const PortEntry& entry) {
    return entry.description.empty() ? entry.name : entry.description + " (" + entry.device + ")";
}

std::string PortScan::stableName(const std::string& stored, const std::vector<PortEntry>& entries) {
    // Moves a stored kernel name to its by-id path: "ttyUSB0" and "/dev/ttyUSB0" both find the
    // entry whose device is ttyUSB0. Entries listed under their bare name are no improvement and
    // are skipped; an unmatched name comes back unchanged.
    for (const PortEntry& entry : entries)
        if (!entry.device.empty() && entry.name != entry.device &&
            (stored == entry.device || stored == "/dev/" + entry.device))
            return entry.name;
    return stored;
}

// sysfs: class/tty/<device>/device leads to the USB interface; the USB device above it carries the texts.
std::string PortScan::sysfsDescription(const std::string& sysfs, const std::string& device) {
    std::error_code error;
    // Both paths are made canonical so that the comparison in the loop below can recognise the top
    // of sysfs.
    const fs::path top = fs::canonical(sysfs, error);
    fs::path folder = fs::canonical(fs::path(sysfs) / "class/tty" / device / "device", error);
    if (error)
        return {};
    // Climbs one folder at a time and stops at the first that has any of the three texts, so the
    // nearest ancestor describes the device.
    for (; folder.has_relative_path() && folder != top; folder = folder.parent_path()) {
        const std::string text = joined({firstLine(folder / "manufacturer"), firstLine(folder / "product"),
                                         firstLine(folder / "serial")});
        if (!text.empty())
            return text;
    }
    return {};
}

std::string PortScan::byIdDescription(std::string_view linkName) {
    for (std::string_view bus : {"usb-", "pci-", "platform-"})
        if (linkName.starts_with(bus)) {
            linkName.remove_prefix(bus.size());
            break;
        }
    // The interface and port numbers at the end: "-if00", "-if00-port0".
    for (std::string_view suffix : {"-port", "-if"}) {
        // "-port" has to go before "-if", because a suffix is cut only when digits alone follow
        // it. "usb-Maker_Cable_12-if00-port0" loses "usb-", "-port0" and "-if00" and ends as
        // "Maker Cable 12".
        const std::size_t at = linkName.rfind(suffix);
        if (at != std::string_view::npos &&
            std::all_of(linkName.begin() + static_cast<long>(at + suffix.size()), linkName.end(), isDigit))
            linkName = linkName.substr(0, at);
    }
    std::string text(linkName);
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

std::string PortScan::simulatorLinkFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty variable counts as unset; the fallback carries the user id, so users do not share a
    // folder.
    if (runtime && *runtime)
        return std::string(runtime) + "/vkp417";
    return "/tmp/vkp417-" + std::to_string(::getuid());
}

bool PortScan::isPresent(const std::string& path) {
    const int fd = openForProbe(path);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // The device is there but this user may not open it, or another program holds it exclusively.
    // Any other error, such as a dangling link, counts as absent.
    return errno == EACCES || errno == EBUSY;
}

bool PortScan::naturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Whole digit runs are compared by value, which puts ttyUSB9 before ttyUSB10. Equal
            // values may differ in length ("01" and "1"), so each index advances by its own run.
            const std::string_view runA = digitRun(a, i), runB = digitRun(b, j);
            if (const int order = compareNumbers(runA, runB); order != 0)
                return order < 0;
            i += runA.size();
            j += runB.size();
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One name is used up, so the one with less left comes first. Names with nothing left on
    // either side, such as "a01" and "a1", rank as equal.
    return a.size() - i < b.size() - j;
}
