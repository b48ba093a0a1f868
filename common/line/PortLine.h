#pragma once

#include "GatewayLink.h"
#include "PortName.h"
#include "SerialLine.h"

#include <atomic>

// The line of a link library's port: its serial line or its network gateway, whichever the port name of the
// last open stands for. The library opens and sets up the one chosen, each in its own way.
class PortLine {
public:
    // A flag that, set from another thread, ends a network connection attempt in progress.
    void watch(const std::atomic<bool>& stop) { gateway_.watch(stop); }

    // Closes the line and makes the kind `name` stands for the line's, still closed.
    void choose(const PortName& name);
    SerialLine& serial() { return serial_; }
    GatewayLink& gateway() { return gateway_; }
    LinkTransport& transport() { return *line_; }

    void close() { line_->close(); }
    bool isOpen() const { return line_->isOpen(); }

private:
    SerialLine serial_;
    GatewayLink gateway_;
    LinkTransport* line_ = &serial_;
};
