/*
 * Converts between packed colour values and QColor, and blends two colours.
 */
#include "widgets/ColorRef.h"

#include <cmath>

QColor toQColor(ColorRef color) {
    return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

ColorRef toColorRef(const QColor& color) {
    return makeColorRef(color.red(), color.green(), color.blue());
}

QColor mixed(const QColor& from, const QColor& to, double share) {
    // Rounds to the nearest step and works in both directions: 0 to 255 at one third gives 85, 255
    // to 0 gives 170.
    const auto channel = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}
