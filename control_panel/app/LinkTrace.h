#pragma once
// The "-debug" trace of the panel link: one time-stamped line on standard error for every Modbus attempt,
// with the request and reply bytes in hex and the attempt's result, and nothing else. The vkp.link logging
// category (QT_LOGGING_RULES) is separate from it.

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

class LinkTrace {
public:
    // One trace line, ending in a line feed. Result 1 is success, any other value the attempt's code.
    static QByteArray line(const QDateTime& when, const std::uint8_t* request, std::int32_t requestLength,
                           const std::uint8_t* reply, std::int32_t replyLength, std::int32_t result);

    // Switches the panel link's trace on or off.
    static void enable(bool on);
};
