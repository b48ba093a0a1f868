#pragma once
// The serial ports a settings window offers: serial devices present under /dev (ttyUSB*, ttyACM*, ttyAMA*,
// and ttyS* with a real UART behind it) by bare name, plus the full paths of the links that running relay
// simulators publish, all in natural order ("ttyS2" before "ttyS10"). No windows, no Qt.

#include <string>
#include <string_view>
#include <vector>

class PortScan {
public:
    // The ports of this machine and this user's simulators.
    static std::vector<std::string> presentPorts();
    // The same over the given folders: device nodes in `deviceFolder` (listed by bare name), simulator
    // links in `linkFolder` (listed by full path). A missing folder contributes nothing.
    static std::vector<std::string> presentPorts(const std::string& deviceFolder,
                                                 const std::string& linkFolder);

    // Where simulators publish their links: $XDG_RUNTIME_DIR/vkp417, or /tmp/vkp417-<uid> without a runtime
    // folder.
    static std::string simulatorLinkFolder();

    // A port is present when it opens, or when it exists but is refused (EACCES) or held (EBUSY).
    static bool isPresent(const std::string& path);

    // Natural order: runs of digits compare by their number, everything else character by character.
    static bool naturalLess(std::string_view a, std::string_view b);
};
