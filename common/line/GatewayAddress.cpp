/*
 * Recognises network port names held as UTF-16, splits them into framing, host and port, and
 * builds the loopback form. parse() takes the framing from the scheme, narrows the rest to ASCII
 * and splits it before checking both halves; a failure at any step gives no address, not a partial
 * one.
 */
#include "GatewayAddress.h"

#include <charconv>

namespace {

bool startsWith(std::u16string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (text[i] != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

// Host names and addresses are plain ASCII; anything else cannot be one.
std::optional<std::string> ascii(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        // Refuses spaces, control characters, DEL and all beyond ASCII, so the cast below loses
        // nothing.
        if (unit <= u' ' || unit >= 0x7F)
            return std::nullopt;
        out += static_cast<char>(unit);
    }
    return out;
}

std::optional<std::uint16_t> portNumber(std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first non-digit, so "80x" fails the end check; a number too large
    // for unsigned comes back as an error, and 65536 fails the range.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value == 0 ||
        value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

bool GatewayAddress::looksLikeGateway(std::u16string_view portName) {
    return startsWith(portName, rtuScheme) || startsWith(portName, modbusTcpScheme);
}

std::optional<GatewayAddress> GatewayAddress::parse(std::u16string_view portName) {
    GatewayAddress address;
    std::size_t schemeLength = 0;
    if (startsWith(portName, rtuScheme)) {
        schemeLength = rtuScheme.size();
    } else if (startsWith(portName, modbusTcpScheme)) {
        address.framing = Framing::ModbusTcp;
        schemeLength = modbusTcpScheme.size();
    } else {
        return std::nullopt;
    }
    const std::optional<std::string> rest = ascii(portName.substr(schemeLength));
    if (!rest)
        return std::nullopt;
    // The last colon ends the host: "[::1]:502" gives "[::1]" and "502". Without brackets,
    // "::1:502" leaves the host "::1", which the check below refuses for its colons.
    const std::size_t colon = rest->rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    std::string host = rest->substr(0, colon);
    // Only an IPv6 address in brackets may hold a ':'; a user name before '@' is nothing a gateway takes.
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    // "[]" becomes empty here and is refused below.
    if (bracketed)
        host = host.substr(1, host.size() - 2);
    const std::optional<std::uint16_t> port = portNumber(std::string_view(*rest).substr(colon + 1));
    if (host.empty() || host.find_first_of(bracketed ? "/[]@" : "/[]@:") != std::string::npos || !port)
        return std::nullopt;
    address.host = std::move(host);
    address.port = *port;
    return address;
}

std::string GatewayAddress::loopbackName(Framing framing, std::uint16_t port) {
    const std::string_view scheme = framing == Framing::Rtu ? rtuScheme : modbusTcpScheme;
    return std::string(scheme) + "127.0.0.1:" + std::to_string(port);
}
