#pragma once
// A gateway address typed where a port name goes: "rtu+tcp://HOST:PORT" (RTU frames over one TCP
// connection, for transparent serial servers) or "tcp://HOST:PORT" (Modbus TCP, for protocol gateways).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct NetworkPortName {
    enum class Kind { RtuOverTcp, ModbusTcp };

    Kind kind = Kind::RtuOverTcp;
    std::string host; // a name or an IPv4 address; an IPv6 address in brackets
    std::uint16_t port = 0;

    // Whether `name` is meant as a gateway address (it has a scheme) rather than a serial port.
    static bool looksLikeOne(std::string_view name);
    // The address, or nothing when the scheme is another one, the host is empty or holds a blank, a '/' or
    // a stray ':', or the port is not a number from 1 to 65535.
    static std::optional<NetworkPortName> parse(std::string_view name);
};
