#include "DeviceLink.h"

#include "LineCodes.h"
#include "PortPath.h"
#include "ResultCode.h"

#include <algorithm>

std::int32_t DeviceLink::open(const char16_t* portName, std::uint32_t speedCode, std::uint32_t parityCode,
                              std::uint32_t stopBitsCode) {
    line_.close();
    const std::optional<std::string> path = portDevicePath(portName);
    if (!path || line_.open(*path) != 0)
        return resultCode::cannotOpen;
    line_.discardQueues();
    line_.requestLowLatency();
    if (line_.configure(lineSettingsFromCodes(speedCode, parityCode, stopBitsCode)) != 0) {
        line_.close();
        return resultCode::setupRefused;
    }
    return resultCode::success;
}

void DeviceLink::setTimeouts(std::uint32_t writeTimeout, std::uint32_t readTimeout) {
    writeTimeout_ = writeTimeout;
    readTimeout_ = readTimeout;
}

std::int32_t DeviceLink::readRegister(std::uint32_t address, std::uint32_t reg, std::span<std::uint8_t> data) {
    if (!line_.isOpen())
        return resultCode::portClosed;
    const std::int32_t result = transact(RegisterRequest::read(address, reg), readTimeout_, data.size());
    if (result > 0)
        std::copy_n(reply_.begin() + 3, result, data.begin());
    return result;
}

std::int32_t DeviceLink::writeRegisters(std::uint32_t address, std::uint32_t reg,
                                        std::span<const std::uint16_t> values) {
    if (!line_.isOpen())
        return resultCode::portClosed;
    if (values.size() != 1)
        return resultCode::tooManyRegisters;
    return transact(RegisterRequest::write(address, reg, values[0]), writeTimeout_, 0);
}

std::int32_t DeviceLink::transact(const RegisterRequest& request, std::uint32_t pollBudget, std::size_t dataCapacity) {
    deviceError_ = 0;
    reply_.fill(0);
    replyCount_ = 0;
    line_.discardQueues();
    if (line_.write(request.frame().data(), request.frame().size()) != request.frame().size())
        return resultCode::requestNotWritten;
    for (std::uint32_t step = 0; step < pollBudget; ++step) {
        if (const auto verdict = poll(request, dataCapacity)) {
            if (verdict->result == resultCode::exceptionReply)
                deviceError_ = verdict->exceptionCode;
            return verdict->result;
        }
        line_.waitStep();
    }
    return resultCode::noReply;
}

// One poll: takes in what has arrived and judges the reply so far.
std::optional<RegisterRequest::Verdict> DeviceLink::poll(const RegisterRequest& request, std::size_t dataCapacity) {
    const int waiting = line_.bytesWaiting();
    if (waiting > 0) {
        const std::size_t room = std::min(static_cast<std::size_t>(waiting), replyCapacity - replyCount_);
        const long got = line_.readAvailable(reply_.data() + replyCount_, room);
        if (got > 0)
            replyCount_ += static_cast<std::size_t>(got);
        if (replyCount_ >= replyCapacity)
            return RegisterRequest::Verdict{resultCode::replyOverflow};
    }
    return request.judge(std::span(reply_).first(replyCount_), dataCapacity);
}
