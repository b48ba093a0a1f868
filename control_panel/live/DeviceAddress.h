#pragma once
// The slave address rule (SlaveAddress) for the texts of the panel's windows.

#include "SlaveAddress.h"

#include <QString>
#include <cstdint>
#include <optional>

struct DeviceAddress : SlaveAddress {
    // The address the text stands for: decimal ASCII digits only, 1 to 247; nothing for anything else.
    static std::optional<std::int32_t> parse(const QString& text) { return SlaveAddress::parse(text.toStdU16String()); }
};
