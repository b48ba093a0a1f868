/*
 * Opens a serial port or a gateway connection and runs single-register Modbus transactions on it.
 * open() clears what the last session left and picks the route by the port's name. Reads and
 * writes then share transact(), which notes the exception code, and resultOf(), which turns the
 * outcome into a result code.
 */
#include "DeviceLink.h"

#include "LineCodes.h"
#include "PortPath.h"
#include "tarvesk_io.h"

#include <algorithm>
#include <cerrno>

namespace {

// A failed open leaves errno at its reason, for a program that tells the user why.
std::int32_t failedOpen(int reason, std::int32_t result) {
    errno = reason;
    return result;
}

} // namespace

std::int32_t DeviceLink::open(const char16_t* portName, std::uint32_t speedCode, std::uint32_t parityCode,
                              std::uint32_t stopBitsCode) {
    // Comes before any opening: the line watches the master's cut-short flag, and an earlier
    // abort() would otherwise end the new connection attempt as well.
    master_.resume();
    master_.forgetUnanswered();
    master_.forgetLine();
    rs485Refusal_ = 0;
    // A string view cannot be built from a null pointer, so null becomes an empty name here;
    // openSerial() checks the pointer again for itself.
    const PortName name(portName ? std::u16string_view(portName) : std::u16string_view());
    line_.choose(name);
    if (name.isGateway())
        return openGateway(name);
    return openSerial(portName, lineSettingsFromCodes(speedCode, parityCode, stopBitsCode));
}

std::int32_t DeviceLink::openSerial(const char16_t* portName, const LineSettings& settings) {
    const std::optional<std::string> path = portName ? portDevicePath(portName) : std::nullopt;
    if (!path)
        return failedOpen(EINVAL, DeviceIoResult::cannotOpen);
    if (const int error = line_.serial().open(*path); error != 0)
        return failedOpen(error, DeviceIoResult::cannotOpen);
    line_.serial().discardQueues();
    line_.serial().requestLowLatency();
    if (const int error = line_.serial().configure(settings); error != 0) {
        // The reason is already held in `error`, and failedOpen() sets errno after the close, so
        // closing cannot overwrite it.
        line_.serial().close();
        return failedOpen(error, DeviceIoResult::setupRefused);
    }
    // A refusal is only remembered for rs485Refusal(); the port stays open and the open succeeds.
    if (rs485_)
        rs485Refusal_ = line_.serial().enableRs485();
    return DeviceIoResult::success;
}

// A malformed name, a host name that does not resolve and a refused connection all fail the open.
std::int32_t DeviceLink::openGateway(const PortName& portName) {
    const std::optional<GatewayAddress>& address = portName.gateway();
    if (!address)
        return failedOpen(EINVAL, DeviceIoResult::cannotOpen);
    // The resolver's own codes are no errno: a host that is not found is "no such address".
    if (const int error = line_.gateway().open(*address); error != 0)
        return failedOpen(error > 0 ? error : ENXIO, DeviceIoResult::cannotOpen);
    return DeviceIoResult::success;
}

void DeviceLink::setTimeouts(std::uint32_t writeTimeout, std::uint32_t readTimeout) {
    writeTimeout_ = writeTimeout;
    readTimeout_ = readTimeout;
}

std::int32_t DeviceLink::readRegister(std::uint32_t address, std::uint32_t reg, std::span<std::uint8_t> data,
                                      Settle settle) {
    if (refused())
        return DeviceIoResult::portClosed;
    const ModbusMaster::Outcome outcome = transact(ModbusFrame::readHolding(address, reg, 1), readTimeout_, settle);
    const std::int32_t result = resultOf(outcome, ModbusFrame::kReadHolding, data.size());
    // The data follows the address, function and byte count: a reply starting 01 03 02 00 2A
    // copies 00 2A, high byte first, and returns 2. On an error `data` is left as it was.
    if (result > 0)
        std::copy_n(outcome.reply.begin() + 3, result, data.begin());
    return result;
}

std::int32_t DeviceLink::writeRegisters(std::uint32_t address, std::uint32_t reg,
                                        std::span<const std::uint16_t> values) {
    if (refused())
        return DeviceIoResult::portClosed;
    // An empty span gets this result too, which makes values[0] below valid. A closed port is
    // reported ahead of a wrong count.
    if (values.size() != 1)
        return DeviceIoResult::tooManyRegisters;
    const ModbusMaster::Outcome outcome = transact(ModbusFrame::writeSingle(address, reg, values[0]), writeTimeout_);
    return resultOf(outcome, ModbusFrame::kWriteSingle, 0);
}

ModbusMaster::Outcome DeviceLink::transact(const ModbusFrame::Request& request, std::uint32_t timeout,
                                           Settle settle) {
    // Cleared so that an older exception does not outlive this transaction. Calls turned away
    // before reaching here leave the previous code in place.
    deviceError_ = 0;
    const ModbusMaster::Outcome outcome = master_.transact(line_.transport(), request, timeout, 1, settle);
    if (outcome.kind == ModbusMaster::Outcome::Exception)
        deviceError_ = outcome.exceptionCode;
    return outcome;
}

std::int32_t DeviceLink::resultOf(const ModbusMaster::Outcome& outcome, std::uint8_t function,
                                  std::size_t dataCapacity) {
    using O = ModbusMaster::Outcome;
    switch (outcome.kind) {
    case O::Reply:
        if (function == ModbusFrame::kWriteSingle)
            return DeviceIoResult::success;
        // Capacity is checked before the count: a reply announcing 4 bytes gives bufferTooSmall
        // for a 2-byte `data`, but foreignReply for one of 4 or more.
        if (ModbusFrame::byteCount(outcome.reply) > dataCapacity)
            return DeviceIoResult::bufferTooSmall;
        // A read asks for one register: a reply with any other count answers another request.
        return ModbusFrame::byteCount(outcome.reply) == 2 ? 2 : DeviceIoResult::foreignReply;
    case O::NoReply: return DeviceIoResult::noReply;
    case O::WrongAddress:
    case O::WrongFunction: return DeviceIoResult::foreignReply;
    case O::BadCrc: return DeviceIoResult::crcError;
    case O::Exception: return DeviceIoResult::exceptionReply;
    case O::EchoMismatch: return DeviceIoResult::echoMismatch;
    case O::NotWritten: return DeviceIoResult::requestNotWritten;
    case O::TooLong:
    case O::Overflow: return DeviceIoResult::replyOverflow;
    // These share the result that refused() leads to, so a call cut short by abort() and the calls
    // after it report the same code.
    case O::LineFault:
    case O::CutShort:
    case O::NotOpen: break;
    }
    return DeviceIoResult::portClosed;
}
