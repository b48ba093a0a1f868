/*
 * Classifies a port name once, at construction, and answers later queries from the result.
 */
#include "PortName.h"

#include "SerialLine.h"

// Members initialise in declaration order, so isGateway_ is settled before gateway_ reads it.
PortName::PortName(std::u16string_view name)
    : text_(name), isGateway_(GatewayAddress::looksLikeGateway(name)),
      gateway_(isGateway_ ? GatewayAddress::parse(name) : std::nullopt) {}

std::optional<std::string> PortName::devicePath() const {
    return isGateway_ ? std::nullopt : SerialLine::devicePath(text_);
}

std::size_t PortName::devicePathUnits() const {
    return SerialLine::devicePathPrefixUnits(text_) + text_.size() + 1;
}
