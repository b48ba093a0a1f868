#include "tarvesk_io.h"

#include "DeviceErrorTexts.h"
#include "DeviceLink.h"

#include <cstdint>

const std::uint32_t nVersion = 20;

namespace {

// Created on first use and never destroyed: loading and unloading the library leave the port alone.
DeviceLink& link() {
    static DeviceLink& instance = *new DeviceLink;
    return instance;
}

// The register value is the data high byte first; a reply with a single data byte gives it as the high
// byte, and one without data leaves `value` as it was. No room for the value at all is refused at once.
template <typename Value, typename Pattern>
std::int32_t readValue(std::uint32_t address, std::uint32_t reg, Value* value,
                       DeviceLink::Settle settle = DeviceLink::Settle::always) {
    if (!value)
        return DeviceIoResult::bufferTooSmall;
    std::uint8_t data[2] = {};
    const std::int32_t result = link().readRegister(address, reg, data, settle);
    if (result < 0)
        return result;
    if (result > 0)
        *value = static_cast<Pattern>((data[0] << 8) | data[1]);
    return DeviceIoResult::success;
}

std::int32_t writeValue(std::uint32_t address, std::uint32_t reg, std::uint16_t value) {
    return link().writeRegisters(address, reg, {&value, 1});
}

} // namespace

extern "C" {

std::int32_t OpenPort(const char16_t* port, std::uint32_t speed, std::uint32_t /*dataBits*/, std::uint32_t parity,
                      std::uint32_t stopBits) {
    return link().open(port, speed, parity, stopBits);
}

std::int32_t ClosePort() {
    link().close();
    return DeviceIoResult::success;
}

std::int32_t SetupTimeoutRW(std::uint32_t writeTimeout, std::uint32_t readTimeout) {
    link().setTimeouts(writeTimeout, readTimeout);
    return DeviceIoResult::success;
}

std::int32_t ReadSInt(std::uint32_t address, std::uint32_t reg, std::int32_t* value) {
    return readValue<std::int32_t, std::int16_t>(address, reg, value);
}

std::int32_t ReadUInt(std::uint32_t address, std::uint32_t reg, std::uint32_t* value) {
    return readValue<std::uint32_t, std::uint16_t>(address, reg, value);
}

std::int32_t ProbeUInt(std::uint32_t address, std::uint32_t reg, std::uint32_t* value) {
    return readValue<std::uint32_t, std::uint16_t>(address, reg, value, DeviceLink::Settle::afterNoise);
}

std::int32_t WriteSInt(std::uint32_t address, std::uint32_t reg, std::int32_t value) {
    return writeValue(address, reg, static_cast<std::uint16_t>(value));
}

std::int32_t WriteUInt(std::uint32_t address, std::uint32_t reg, std::uint32_t value) {
    return writeValue(address, reg, static_cast<std::uint16_t>(value));
}

std::int32_t AbortTransaction() {
    link().abort();
    return DeviceIoResult::success;
}

std::uint32_t GetDeviceErr() { return link().deviceError(); }

std::int32_t SetRs485Mode(std::uint32_t on) {
    link().setRs485Mode(on != 0);
    return DeviceIoResult::success;
}

std::int32_t GetRs485Refusal() { return link().rs485Refusal(); }

std::int32_t DeviceErrToStr(char* buffer, std::int32_t size) {
    return copyDeviceErrorText(link().deviceError(), buffer, size);
}

} // extern "C"
