#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Room for the device path of a port, in UTF-16 units, terminator included.
constexpr std::size_t kPortPathCapacity = 50;

// The device path for a zero-terminated port name ("ttyUSB0" → /dev/ttyUSB0, "/run/..." as it is), or
// nothing when the path would not fit kPortPathCapacity or the name can be no serial port's
// (SerialLine::devicePath). Reads no further into `name` than that room.
std::optional<std::string> portDevicePath(const char16_t* name);
