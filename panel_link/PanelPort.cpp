#include "PanelPort.h"

#include "PanelLinkStrings.h"

#include <cerrno>
#include <optional>
#include <string>

bool PanelPort::devicePathFits(std::u16string_view portName) {
    const std::size_t units = SerialLine::devicePathPrefixUnits(portName) + portName.size() + 1;
    return units <= kMaxDevicePathUnits;
}

std::int32_t PanelPort::open(std::u16string_view portName, const LineIndexes& indexes) {
    serial_.close();
    gateway_.close();
    portName_ = std::u16string(portName);
    indexes_ = indexes;
    if (GatewayAddress::looksLikeGateway(portName_)) {
        line_ = &gateway_;
        return openGateway();
    }
    line_ = &serial_;
    return openSerial();
}

std::int32_t PanelPort::openSerial() {
    const int openError = openDevice();
    if (openError != 0) {
        const std::u16string step = PanelLinkText::cannotOpen + portName_;
        if (openError == EACCES)
            box_.show(step, openError, ComErrorBox::systemText(openError) + ComErrorBox::accessAdvice(devicePath()));
        else
            box_.show(step, openError);
        return 0;
    }

    if (int err = serial_.readLineState(); err != 0)
        return refuse(PanelLinkText::cannotReadSettings, err);
    if (int err = serial_.configure(indexes_.lineSettings()); err != 0)
        return refuse(PanelLinkText::cannotWriteSettings, err);
    // The read time-outs are part of the raw setup above (reads return what is waiting at once) and the
    // queue sizes are the driver's own: neither has a call of its own that could fail.
    serial_.requestLowLatency();
    turnOnRs485();
    if (int err = serial_.drainOutput(); err != 0)
        return refuse(PanelLinkText::cannotFlush, err);
    serial_.discardQueues();
    return 1;
}

// A refused connection shows the system's text for it; a host name that does not resolve, the resolver's.
std::int32_t PanelPort::openGateway() {
    const std::u16string step = PanelLinkText::cannotOpen + portName_;
    const std::optional<GatewayAddress> address = GatewayAddress::parse(portName_);
    if (!address) {
        box_.show(step, EINVAL, PanelLinkText::badGatewayName);
        return 0;
    }
    const int error = gateway_.open(*address);
    if (error > 0)
        box_.show(step, error);
    else if (error < 0)
        box_.show(step, error,
                  PanelLinkText::hostNotFound + ComErrorBox::fromLocale(GatewayLink::resolverText(error)));
    return error == 0 ? 1 : 0;
}

int PanelPort::openDevice() {
    if (!devicePathFits(portName_))
        return ENAMETOOLONG;
    const std::optional<std::string> path = SerialLine::devicePath(portName_);
    return path ? serial_.open(*path) : EINVAL;
}

std::string PanelPort::devicePath() const {
    return SerialLine::devicePath(portName_).value_or(std::string());
}

std::int32_t PanelPort::reOpen() {
    if (!line_->isOpen())
        return 0;
    line_->close();
    const std::u16string name = portName_;
    return open(name, indexes_);
}

void PanelPort::turnOnRs485() {
    if (!rs485_)
        return;
    const int err = serial_.enableRs485();
    if (err != 0 && !rs485Told_) {
        rs485Told_ = true;
        box_.show(PanelLinkText::rs485Refused, err);
    }
}

std::int32_t PanelPort::refuse(std::u16string_view step, int errorCode) {
    box_.show(step, errorCode);
    line_->close();
    return -1;
}
