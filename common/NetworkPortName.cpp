/*
 * Splits a typed gateway address into kind, host and port, and refuses the whole text when one
 * part is bad. The scheme is cut off first and picks the kind; the rest is divided at a colon and
 * each half is judged by its own helper. looksLikeOne is the looser test: a name with "://" after
 * an unknown scheme passes it and still fails parse.
 */
#include "NetworkPortName.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kRtuOverTcp = "rtu+tcp://";
constexpr std::string_view kModbusTcp = "tcp://";

std::optional<std::uint16_t> portNumber(std::string_view digits) {
    // Five digits at most keep the sum below far from overflow. Leading zeros count as digits, so
    // "00502" gives 502 and "000502" is refused.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    unsigned value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    if (value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool hostAllowed(std::string_view host) {
    if (host.empty())
        return false;
    const bool bracketed = host.front() == '[';
    if (bracketed && (host.size() < 3 || host.back() != ']'))
        return false;
    // Colons pass only between brackets: "[::1]" is checked as "::1", while a bare "::1" is
    // refused.
    const std::string_view inner = bracketed ? host.substr(1, host.size() - 2) : host;
    return std::none_of(inner.begin(), inner.end(), [bracketed](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return std::isspace(byte) || std::iscntrl(byte) || c == '/' || c == '[' || c == ']' || c == '@' ||
               (c == ':' && !bracketed);
    });
}

} // namespace

bool NetworkPortName::looksLikeOne(std::string_view name) {
    return name.find("://") != std::string_view::npos;
}

std::optional<NetworkPortName> NetworkPortName::parse(std::string_view name) {
    NetworkPortName address;
    if (name.starts_with(kRtuOverTcp)) {
        name.remove_prefix(kRtuOverTcp.size());
        address.kind = Kind::RtuOverTcp;
    } else if (name.starts_with(kModbusTcp)) {
        name.remove_prefix(kModbusTcp.size());
        address.kind = Kind::ModbusTcp;
    } else {
        return std::nullopt;
    }
    // The last colon, because a bracketed host has colons of its own: "[::1]:502" splits into
    // "[::1]" and "502".
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::uint16_t> port = portNumber(name.substr(colon + 1));
    const std::string_view host = name.substr(0, colon);
    if (!port || !hostAllowed(host))
        return std::nullopt;
    address.host = std::string(host);
    address.port = *port;
    return address;
}
