#pragma once

#include "GatewayAddress.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What a port name stands for: a network gateway when it starts with a network scheme ("rtu+tcp://HOST:PORT",
// "tcp://HOST:PORT"), else a serial device ("ttyUSB0" is /dev/ttyUSB0, a name starting with '/' a path).
class PortName {
public:
    explicit PortName(std::u16string_view name);

    bool isGateway() const { return isGateway_; }
    // The gateway's address; nothing for a serial name, or for a network name that is malformed.
    const std::optional<GatewayAddress>& gateway() const { return gateway_; }
    // The serial device's path; nothing for a network name, or for a name no serial port can have.
    std::optional<std::string> devicePath() const;
    // UTF-16 units the serial device's path takes, terminator included: what a path limit counts.
    std::size_t devicePathUnits() const;
    const std::u16string& text() const { return text_; }

private:
    std::u16string text_;
    bool isGateway_ = false;
    std::optional<GatewayAddress> gateway_;
};
