#include "PanelPort.h"

#include "PanelLinkTexts.h"

#include <cerrno>
#include <termios.h>

bool PanelPort::devicePathFits(std::u16string_view portName) {
    const std::size_t units = SerialLine::devicePathPrefixUnits(portName) + portName.size() + 1;
    return units <= maxDevicePathUnits;
}

std::int32_t PanelPort::open(std::u16string_view portName, const LineIndexes& indexes) {
    line_.close();
    portName_ = std::u16string(portName);
    indexes_ = indexes;

    const int openError = devicePathFits(portName_) ? line_.open(SerialLine::devicePath(portName_)) : ENAMETOOLONG;
    if (openError != 0) {
        std::u16string step = panel_texts::cannotOpen;
        step += portName_;
        box_.show(step, openError);
        return 0;
    }

    termios current{};
    if (::tcgetattr(line_.fd(), &current) != 0)
        return refuse(panel_texts::cannotReadSettings, errno);
    if (int err = line_.configure(indexes_.lineSettings()); err != 0)
        return refuse(panel_texts::cannotWriteSettings, err);
    // The read time-outs are part of the raw setup above (reads return what is waiting at once) and the
    // queue sizes are the driver's own: neither has a call of its own that could fail.
    line_.requestLowLatency();
    if (!line_.drainOutput())
        return refuse(panel_texts::cannotFlush, errno);
    line_.discardQueues();
    return 1;
}

std::int32_t PanelPort::reOpen() {
    if (!line_.isOpen())
        return 0;
    line_.close();
    const std::u16string name = portName_;
    return open(name, indexes_);
}

std::int32_t PanelPort::refuse(std::u16string_view step, int errorCode) {
    box_.show(step, errorCode);
    line_.close();
    return -1;
}
