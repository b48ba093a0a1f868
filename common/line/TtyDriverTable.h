#pragma once

#include <string_view>
#include <sys/types.h>

// The kernel's list of terminal drivers (/proc/tty/drivers): which character devices are serial lines and
// which are the device sides of pseudo-terminals. Everything else a terminal can be (the caller's own
// terminal "tty", "ptmx", consoles, pseudo-terminal masters) and every other device is Other.
class TtyDriverTable {
public:
    enum class Kind { SerialLine, PseudoTerminal, Other };

    // Kind of the character device `device` as the running kernel lists it; Other when the list cannot be read.
    static Kind kindOf(dev_t device);
    // Kind of the device major:minor in `table`, a text laid out as /proc/tty/drivers.
    static Kind kindOf(std::string_view table, unsigned major, unsigned minor);
};
