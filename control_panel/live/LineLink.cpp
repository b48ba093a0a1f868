#include "live/LineLink.h"

#include <string_view>

std::int32_t LineLink::open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                            std::int32_t stopBits) {
    const std::u16string_view name = port ? std::u16string_view(port) : std::u16string_view();
    master_.resume();
    return port_.open(name, LineIndexes{speed, dataBits, parity, stopBits});
}

void LineLink::close() {
    port_.close();
    master_.resume();
}
