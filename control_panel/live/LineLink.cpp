/*
 * Opens the line's own port, packing the four settings indexes into one record.
 */
#include "live/LineLink.h"

std::int32_t LineLink::open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                            std::int32_t stopBits) {
    return line_.open(port, LineIndexes{speed, dataBits, parity, stopBits});
}
