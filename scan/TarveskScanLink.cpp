#include "TarveskScanLink.h"

#include "ModbusFrame.h"
#include "tarvesk_io.h"

#include <array>
#include <cerrno>
#include <utility>

namespace {

constexpr std::array<std::pair<std::uint32_t, std::int32_t>, 11> kSpeedCodes = {{{300, -3},
                                                                                 {600, -2},
                                                                                 {1200, -1},
                                                                                 {2400, 0},
                                                                                 {4800, 1},
                                                                                 {9600, 2},
                                                                                 {14400, 3},
                                                                                 {19200, 4},
                                                                                 {38400, 5},
                                                                                 {57600, 6},
                                                                                 {115200, 7}}};
constexpr std::uint32_t kNoParity = 0;
constexpr std::uint32_t kTwoStopBits = 2; // the relays' own setting, as the panel opens the line
constexpr std::uint32_t kEightDataBits = 8;

} // namespace

bool TarveskScanLink::speedCode(std::uint32_t baud, std::uint32_t& code) {
    for (const auto& [speed, speedCode] : kSpeedCodes)
        if (speed == baud) {
            code = static_cast<std::uint32_t>(speedCode);
            return true;
        }
    return false;
}

bool TarveskScanLink::open(std::uint32_t baud) {
    std::uint32_t code = 0;
    if (!speedCode(baud, code)) {
        openError_ = EINVAL;
        return false;
    }
    const bool opened =
        OpenPort(port_.c_str(), code, kEightDataBits, kNoParity, kTwoStopBits) == DeviceIoResult::success;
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
