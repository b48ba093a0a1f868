/*
 * Turns the link library's port calls into the steps of a scan. open maps the speed to a library
 * code before it touches the port, and read folds each probe result into a value, an exception,
 * silence, noise or a lost port. These calls carry no port handle, so two links alive at once
 * would work on the same port.
 */
#include "TarveskScanLink.h"

#include "LineCodes.h"
#include "ModbusFrame.h"
#include "tarvesk_io.h"

#include <cerrno>

namespace {

constexpr std::uint32_t kNoParity = 0;
constexpr std::uint32_t kTwoStopBits = 2; // the relays' own setting, as the panel opens the line
constexpr std::uint32_t kEightDataBits = 8;

} // namespace

bool TarveskScanLink::speedCode(std::uint32_t baud, std::uint32_t& code) {
    const std::optional<std::uint32_t> known = speedCodeOf(baud);
    // An unknown speed leaves code untouched, so the result must be checked before code is used.
    if (known)
        code = *known;
    return known.has_value();
}

bool TarveskScanLink::open(std::uint32_t baud) {
    std::uint32_t code = 0;
    if (!speedCode(baud, code)) {
        openError_ = EINVAL;
        return false;
    }
    const bool opened =
        OpenPort(port_.c_str(), code, kEightDataBits, kNoParity, kTwoStopBits) == DeviceIoResult::success;
    // errno is taken straight after OpenPort, before another call can overwrite it.
    openError_ = opened ? 0 : errno;
    return opened;
}

ScanLink::Answer TarveskScanLink::read(int address, int reg, std::chrono::milliseconds budget) {
    const auto ms = static_cast<std::uint32_t>(budget.count());
    SetupTimeoutRW(ms, ms);
    std::uint32_t value = 0;
    switch (ProbeUInt(static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(reg), &value)) {
    case DeviceIoResult::success:
        return {Outcome::value, static_cast<std::uint16_t>(value)};
    case DeviceIoResult::exceptionReply:
        // A gateway's exception for a target that did not respond counts as silence, or every
        // empty address behind it would look like a device.
        return {ModbusFrame::gatewayFoundNoDevice(static_cast<std::uint8_t>(GetDeviceErr())) ? Outcome::silence
                                                                                             : Outcome::exception};
    case DeviceIoResult::noReply:
        return {Outcome::silence};
    case DeviceIoResult::portClosed:
    case DeviceIoResult::requestNotWritten:
        return {Outcome::portLost};
    default:
        return {Outcome::noise};
    }
}

void TarveskScanLink::close() {
    ClosePort();
}

void TarveskScanLink::abort() {
    AbortTransaction();
}
