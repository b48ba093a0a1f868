/*
 * Closes both transports before switching, so neither stays open behind the other.
 */
#include "PortLine.h"

void PortLine::choose(const PortName& name) {
    serial_.close();
    gateway_.close();
    line_ = name.isGateway() ? static_cast<LinkTransport*>(&gateway_) : &serial_;
}
