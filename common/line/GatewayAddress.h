#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A network port name: "rtu+tcp://HOST:PORT" (RTU frames over one TCP connection, for transparent serial
// servers) or "tcp://HOST:PORT" (Modbus TCP, for protocol gateways). HOST may be a name, an IPv4 address or
// an IPv6 address in brackets.
struct GatewayAddress {
    enum class Framing { Rtu, ModbusTcp };
    Framing framing = Framing::Rtu;
    std::string host;
    std::uint16_t port = 0;

    static constexpr std::string_view rtuScheme = "rtu+tcp://";
    static constexpr std::string_view modbusTcpScheme = "tcp://";

    // Whether the name starts like a network port name (it may still be malformed).
    static bool looksLikeGateway(std::u16string_view portName);
    // Nothing for a name that is no network port name or whose host or port is missing or malformed.
    static std::optional<GatewayAddress> parse(std::u16string_view portName);
    // The port name of a gateway that listens on 127.0.0.1 at `port`.
    static std::string loopbackName(Framing framing, std::uint16_t port);
};
