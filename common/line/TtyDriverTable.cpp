/*
 * Classifies a device by finding its major and minor number in the kernel's driver table. The
 * lookup on a given text is separate from reading the file, so it works on any table in that
 * layout.
 */
#include "TtyDriverTable.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/sysmacros.h>

namespace {

// A line reads: driver name, device path, major, minors ("64" or "0-1048575"), type.
bool coversMinor(const std::string& minors, unsigned minor) {
    unsigned first = 0, last = 0;
    char dash = 0;
    std::istringstream range(minors);
    range >> first;
    // Without a dash and second number the range is a single minor: "64" covers 64 to 64.
    if (!(range >> dash >> last))
        last = first;
    return first <= minor && minor <= last;
}

TtyDriverTable::Kind kindOfType(const std::string& type) {
    if (type == "serial")
        return TtyDriverTable::Kind::SerialLine;
    if (type == "pty:slave")
        return TtyDriverTable::Kind::PseudoTerminal;
    return TtyDriverTable::Kind::Other;
}

} // namespace

TtyDriverTable::Kind TtyDriverTable::kindOf(dev_t device) {
    std::ifstream file("/proc/tty/drivers");
    const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return kindOf(table, ::major(device), ::minor(device));
}

TtyDriverTable::Kind TtyDriverTable::kindOf(std::string_view table, unsigned major, unsigned minor) {
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, path, minors, type;
        unsigned lineMajor = 0;
        if (!(fields >> name >> path >> lineMajor >> minors >> type))
            continue;
        // The major alone is not enough: under major 4, minors 1-63 are consoles and those from 64
        // on serial ports. The first matching line decides.
        if (lineMajor == major && coversMinor(minors, minor))
            return kindOfType(type);
    }
    return Kind::Other;
}
