/*
 * Ties opening and closing the port to lifting a cut-short, so that a stopped line can be used
 * again.
 */
#include "PanelLine.h"

#include <string_view>

std::int32_t PanelLine::open(const char16_t* portName, const LineIndexes& indexes) {
    const std::u16string_view name = portName ? std::u16string_view(portName) : std::u16string_view();
    // Comes first because the port watches the cut-short flag, and one still set would end a
    // gateway connection attempt.
    master_.resume();
    return port_.open(name, indexes);
}

void PanelLine::close() {
    port_.close();
    master_.resume();
}
