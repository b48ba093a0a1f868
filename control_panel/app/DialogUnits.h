#pragma once
// Window layouts of the panel are designed in dialog units of an 8-point dialog font: a horizontal
// unit is a quarter of its 6-pixel average character width, a vertical unit an eighth of its 13-pixel line height. Converting with this fixed base keeps the designed proportions.

#include <QRect>
#include <QSize>

namespace DialogUnits {

constexpr int kBaseWidth = 6;
constexpr int kBaseHeight = 13;

constexpr int toPixelsX(int units) { return (units * kBaseWidth + 2) / 4; }
constexpr int toPixelsY(int units) { return (units * kBaseHeight + 4) / 8; }

constexpr QSize toPixels(QSize units) { return {toPixelsX(units.width()), toPixelsY(units.height())}; }

constexpr QRect toPixels(QRect units) {
    return {toPixelsX(units.x()), toPixelsY(units.y()), toPixelsX(units.width()), toPixelsY(units.height())};
}

} // namespace DialogUnits
