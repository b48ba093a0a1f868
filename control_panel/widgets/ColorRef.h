#pragma once

#include <QColor>
#include <cstdint>

// The relay software passes colours as 0x00BBGGRR values (red in the low byte) in every interface and
// stored record. These two functions are the only place where such a value meets a QColor.
using ColorRef = std::uint32_t;

constexpr ColorRef makeColorRef(int red, int green, int blue) {
    return ColorRef(red & 0xFF) | ColorRef(green & 0xFF) << 8 | ColorRef(blue & 0xFF) << 16;
}

QColor toQColor(ColorRef color);
ColorRef toColorRef(const QColor& color);

// The colour `share` (0 to 1) of the way from `from` to `to`, channel by channel.
QColor mixed(const QColor& from, const QColor& to, double share);
