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
    serial_.close();
    gateway_.close();
    aborted_ = false;
    rs485Refusal_ = 0;
    unansweredTimeout_.reset();
    if (portName && GatewayAddress::looksLikeGateway(portName)) {
        line_ = &gateway_;
        return openGateway(portName);
    }
    line_ = &serial_;
    return openSerial(portName, lineSettingsFromCodes(speedCode, parityCode, stopBitsCode));
}

std::int32_t DeviceLink::openSerial(const char16_t* portName, const LineSettings& settings) {
    const std::optional<std::string> path = portName ? portDevicePath(portName) : std::nullopt;
    if (!path)
        return failedOpen(EINVAL, DeviceIoResult::cannotOpen);
    if (const int error = serial_.open(*path); error != 0)
        return failedOpen(error, DeviceIoResult::cannotOpen);
    serial_.discardQueues();
    serial_.requestLowLatency();
    if (const int error = serial_.configure(settings); error != 0) {
        serial_.close();
        return failedOpen(error, DeviceIoResult::setupRefused);
    }
    if (rs485_)
        rs485Refusal_ = serial_.enableRs485();
    return DeviceIoResult::success;
}

// A malformed name, a host name that does not resolve and a refused connection all fail the open.
std::int32_t DeviceLink::openGateway(const char16_t* portName) {
    const std::optional<GatewayAddress> address = GatewayAddress::parse(portName);
    if (!address)
        return failedOpen(EINVAL, DeviceIoResult::cannotOpen);
    // The resolver's own codes are no errno: a host that is not found is "no such address".
    if (const int error = gateway_.open(*address); error != 0)
        return failedOpen(error > 0 ? error : ENXIO, DeviceIoResult::cannotOpen);
    return DeviceIoResult::success;
}

void DeviceLink::setTimeouts(std::uint32_t writeTimeout, std::uint32_t readTimeout) {
    writeTimeout_ = writeTimeout;
    readTimeout_ = readTimeout;
}

std::int32_t DeviceLink::readRegister(std::uint32_t address, std::uint32_t reg, std::span<std::uint8_t> data,
                                      Settle settle) {
    if (!line_->isOpen() || aborted_)
        return DeviceIoResult::portClosed;
    const std::int32_t result = transact(RegisterRequest::read(address, reg), readTimeout_, data.size(), settle);
    if (result > 0)
        std::copy_n(reply_.begin() + 3, result, data.begin());
    return result;
}

std::int32_t DeviceLink::writeRegisters(std::uint32_t address, std::uint32_t reg,
                                        std::span<const std::uint16_t> values) {
    if (!line_->isOpen() || aborted_)
        return DeviceIoResult::portClosed;
    if (values.size() != 1)
        return DeviceIoResult::tooManyRegisters;
    return transact(RegisterRequest::write(address, reg, values[0]), writeTimeout_, 0);
}

std::int32_t DeviceLink::transact(const RegisterRequest& request, std::uint32_t timeout, std::size_t dataCapacity,
                                  Settle settle) {
    settleAfterUnansweredTransaction();
    const std::int32_t result = exchange(request, timeout, dataCapacity);
    const bool silent = replyCount_ == 0 && line_->bytesWaiting() <= 0;
    if (result == DeviceIoResult::noReply && !(settle == Settle::afterNoise && silent))
        unansweredTimeout_ = timeout;
    return result;
}

// A device that answered late is still sending, or is about to, while the next request goes out; its reply
// would pass every check of a request for the same slave and function.
void DeviceLink::settleAfterUnansweredTransaction() {
    if (!unansweredTimeout_)
        return;
    const std::chrono::milliseconds budget(*unansweredTimeout_);
    line_->dropUntilQuiet(kSettleQuietBudgets * budget, kSettleLimitBudgets * budget, aborted_);
    unansweredTimeout_.reset();
}

// Polls for the reply until the time-out's milliseconds have passed since the request left the line; a wait
// step that ends early because bytes came costs only the time it took.
std::int32_t DeviceLink::exchange(const RegisterRequest& request, std::uint32_t timeout, std::size_t dataCapacity) {
    deviceError_ = 0;
    reply_.fill(0);
    replyCount_ = 0;
    line_->discardQueues();
    const auto& frame = request.frame();
    if (line_->write(frame.data(), frame.size()) != frame.size())
        return DeviceIoResult::requestNotWritten;
    if (timeout == 0)
        return DeviceIoResult::noReply;
    const LinkTransport::Clock::time_point deadline = line_->replyDeadline(frame.size(), timeout);
    for (;;) {
        if (const auto verdict = poll(request, dataCapacity)) {
            if (verdict->result == DeviceIoResult::exceptionReply)
                deviceError_ = verdict->exceptionCode;
            return verdict->result;
        }
        if (aborted_)
            return DeviceIoResult::portClosed;
        if (LinkTransport::Clock::now() >= deadline)
            return DeviceIoResult::noReply;
        line_->waitStep(deadline);
    }
}

// One poll: takes in what has arrived and judges the reply so far.
std::optional<RegisterRequest::Verdict> DeviceLink::poll(const RegisterRequest& request, std::size_t dataCapacity) {
    const int waiting = line_->bytesWaiting();
    if (waiting > 0) {
        const std::size_t room = std::min(static_cast<std::size_t>(waiting), kReplyCapacity - replyCount_);
        const long got = line_->readAvailable(reply_.data() + replyCount_, room);
        if (got > 0)
            replyCount_ += static_cast<std::size_t>(got);
        if (replyCount_ >= kReplyCapacity)
            return RegisterRequest::Verdict{DeviceIoResult::replyOverflow};
    }
    return request.judge(std::span(reply_).first(replyCount_), dataCapacity);
}
