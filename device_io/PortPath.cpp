/*
 * Turns a zero-terminated UTF-16 port name into a device path, looking for the terminator only as
 * far as the path limit allows.
 */
#include "PortPath.h"

#include "SerialLine.h"

#include <string_view>

std::optional<std::string> portDevicePath(const char16_t* name) {
    const std::size_t prefix = SerialLine::devicePathPrefixUnits(std::u16string_view(name, name[0] == u'\0' ? 0 : 1));
    // One unit is kept for the terminator: a five-unit prefix leaves 50 - 1 - 5 = 44 for the name.
    const std::size_t maxLength = kPortPathCapacity - 1 - prefix;
    for (std::size_t length = 0; length <= maxLength; ++length) {
        if (name[length] == u'\0')
            return SerialLine::devicePath(std::u16string_view(name, length));
    }
    return std::nullopt;
}
