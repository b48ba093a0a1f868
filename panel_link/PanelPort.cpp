/*
 * Opens the panel's port as a serial device or a network gateway, depending on the port name, and
 * reports failed steps in the box. The name and indexes are stored before anything is tried,
 * because the opening steps read them from the members and reOpen uses them again. A serial line
 * is opened, configured and then emptied; a gateway only has to connect.
 */
#include "PanelPort.h"

#include "PanelLinkStrings.h"

#include <cerrno>
#include <optional>
#include <string>

bool PanelPort::devicePathFits(std::u16string_view portName) {
    return PortName(portName).devicePathUnits() <= kMaxDevicePathUnits;
}

std::int32_t PanelPort::open(std::u16string_view portName, const LineIndexes& indexes) {
    portName_ = PortName(portName);
    indexes_ = indexes;
    line_.choose(portName_);
    return portName_.isGateway() ? openGateway() : openSerial();
}

std::int32_t PanelPort::openSerial() {
    const int openError = openDevice();
    if (openError != 0) {
        const std::u16string step = PanelLinkText::cannotOpen + portName_.text();
        if (openError == EACCES)
            box_.show(step, openError,
                      ComErrorBox::systemText(openError) + ComErrorBox::accessAdvice(portName_.devicePath().value_or("")));
        else
            box_.show(step, openError);
        return 0;
    }

    if (int err = line_.serial().readLineState(); err != 0)
        return refuse(PanelLinkText::cannotReadSettings, err);
    if (int err = line_.serial().configure(indexes_.lineSettings()); err != 0)
        return refuse(PanelLinkText::cannotWriteSettings, err);
    // The read time-outs are part of the raw setup above (reads return what is waiting at once) and the
    // queue sizes are the driver's own: neither has a call of its own that could fail.
    line_.serial().requestLowLatency();
    // A refused RS-485 mode does not end the opening, unlike the settings steps around it, which
    // close the line and return -1.
    turnOnRs485();
    if (int err = line_.serial().drainOutput(); err != 0)
        return refuse(PanelLinkText::cannotFlush, err);
    line_.serial().discardQueues();
    return 1;
}

// A refused connection shows the system's text for it; a host name that does not resolve, the resolver's.
std::int32_t PanelPort::openGateway() {
    const std::u16string step = PanelLinkText::cannotOpen + portName_.text();
    const std::optional<GatewayAddress>& address = portName_.gateway();
    if (!address) {
        box_.show(step, EINVAL, PanelLinkText::badGatewayName);
        return 0;
    }
    // The sign tells the source of the error: positive is a system error number, negative a
    // resolver code that needs the resolver's own text. Both give 0.
    const int error = line_.gateway().open(*address);
    if (error > 0)
        box_.show(step, error);
    else if (error < 0)
        box_.show(step, error,
                  PanelLinkText::hostNotFound + ComErrorBox::fromLocale(GatewayLink::resolverText(error)));
    return error == 0 ? 1 : 0;
}

int PanelPort::openDevice() {
    // Checked before the device is touched, so an overlong path shows ENAMETOOLONG in the box; a
    // name that yields no path shows EINVAL.
    if (portName_.devicePathUnits() > kMaxDevicePathUnits)
        return ENAMETOOLONG;
    const std::optional<std::string> path = portName_.devicePath();
    return path ? line_.serial().open(*path) : EINVAL;
}

std::int32_t PanelPort::reOpen() {
    if (!line_.isOpen())
        return 0;
    line_.close();
    // The name is copied because open takes a view and overwrites portName_ while using it.
    const std::u16string name = portName_.text();
    return open(name, indexes_);
}

void PanelPort::turnOnRs485() {
    if (!rs485_)
        return;
    const int err = line_.serial().enableRs485();
    if (err != 0 && !rs485Told_) {
        // Later opens, including those by reOpen, stay silent until setRs485Mode switches the mode
        // from off to on again.
        rs485Told_ = true;
        box_.show(PanelLinkText::rs485Refused, err);
    }
}

// For steps that fail once the device is open: the line is closed again, so isOpen does not report
// a half-configured port.
std::int32_t PanelPort::refuse(std::u16string_view step, int errorCode) {
    box_.show(step, errorCode);
    line_.close();
    return -1;
}
