/*
 * Gathers the ports to offer from two folders and sorts them. Device nodes pass a test of their
 * name, then a trial open, then for ttyS a query of the UART type; simulator links need a name
 * without a leading dot and the trial open. Each probe closes the port again at once, so nothing
 * stays held and the list describes only the moment of the scan.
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
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSerialFamilies[] = {"ttyUSB", "ttyACM", "ttyAMA", "ttyS"};

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// "ttyS" followed by digits only, for each family.
std::string_view serialFamily(std::string_view name) {
    // The view returned points into kSerialFamilies, not into `name`; an empty one means no
    // family. The size test refuses a bare "ttyS", which all_of would accept because it has no
    // characters left to check.
    for (std::string_view family : kSerialFamilies)
        if (name.size() > family.size() && name.starts_with(family) &&
            std::all_of(name.begin() + static_cast<long>(family.size()), name.end(), isDigit))
            return family;
    return {};
}

int openForProbe(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a carrier signal, O_NOCTTY keeps the port from
    // becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of programs
    // started meanwhile.
    return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// The kernel creates ttyS nodes for UARTs that may not exist; their type is PORT_UNKNOWN (0). The type is
// asked from the open port, or from sysfs when the port cannot be opened here.
bool hasUart(const std::string& path, const std::string& name) {
    const int fd = openForProbe(path);
    if (fd >= 0) {
        serial_struct info{};
        // Once the port opens, the answer is final: a failed query counts as no UART and sysfs is
        // not asked.
        const bool known = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
        ::close(fd);
        return known;
    }
    // This value stands when the file cannot be opened, so a port whose type is unreadable counts
    // as having no UART.
    int type = PORT_UNKNOWN;
    std::ifstream("/sys/class/tty/" + name + "/type") >> type;
    return type != PORT_UNKNOWN;
}

std::vector<fs::path> entries(const std::string& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    // The error_code forms do not throw on file system errors: a missing folder gives an empty
    // list, and an error midway ends the list with what was found so far.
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
    const auto strip = [](std::string_view run) {
        const std::size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    a = strip(a);
    b = strip(b);
    // "007" and "10" arrive here as "7" and "10", and the shorter is smaller. A run of zeros is
    // empty by now, so it is below every other number. With equal lengths, text order is number
    // order.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

std::vector<std::string> PortScan::presentPorts() {
    return presentPorts("/dev", simulatorLinkFolder());
}

std::vector<std::string> PortScan::presentPorts(const std::string& deviceFolder,
                                                const std::string& linkFolder) {
    std::vector<std::string> ports;
    for (const fs::path& entry : entries(deviceFolder)) {
        const std::string name = entry.filename().string();
        const std::string_view family = serialFamily(name);
        if (family.empty() || !isPresent(entry.string()))
            continue;
        if (family == "ttyS" && !hasUart(entry.string(), name))
            continue;
        ports.push_back(name);
    }
    for (const fs::path& entry : entries(linkFolder))
        if (!entry.filename().string().starts_with('.') && isPresent(entry.string()))
            ports.push_back(entry.string());
    std::sort(ports.begin(), ports.end(), naturalLess);
    return ports;
}

std::string PortScan::simulatorLinkFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A variable that is set but empty counts as unset.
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
    // errno still belongs to the failed open, since nothing runs between the two.
    return errno == EACCES || errno == EBUSY;
}

bool PortScan::naturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Whole runs are compared, not single digits: for "ttyS2" and "ttyS10" that is 2
            // against 10, where character order would put '1' first.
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
    // At least one name is used up here, and the one with less left comes first. "ttyS1" and
    // "ttyS01" both end together, so neither is less and sort may leave them in either order.
    return a.size() - i < b.size() - j;
}
