#pragma once

#include "widgets/ColorRef.h"

#include <vector>

// Pixel arithmetic of the level bar (CXProgressCtrl), kept apart from the widget so it can be checked
// number by number. Pixels per unit are single-precision like the relay panel always had them.

enum class BarTone { Normal, Low, High };

// One filled part of the bar: columns [left, right) over the full height, in one tone.
struct BarPart {
    int left;
    int right;
    BarTone tone;
    bool operator==(const BarPart&) const = default;
};

// Pixels per unit for a bar of the given width and range end; ranges of 0 or less have no scale (0).
float barScale(int areaWidth, int maximum);

// The column a value lands on: value times scale, truncated.
int valuePixel(int value, float scale);

// The filled parts of the bar for a position ending at endPixel. A mark of 0 means "no mark".
// Both marks: one tone for the whole bar (low at or below the lower mark, normal up to the upper mark,
// high above it). Upper mark only: above it the bar is normal up to the mark pixel and high from the pixel
// after it. Lower mark only: low at or below it, normal above. No marks: normal.
std::vector<BarPart> barParts(int position, int endPixel, int upperMark, int lowerMark, int upperMarkPixel);

// A colour with each component at the given percentage, truncated.
ColorRef shadeColor(ColorRef color, int percent);

// The bar's vertical three-point gradient: 66 % at the top row, full colour on row height / 2,
// back to 66 % on the bottom row.
ColorRef gradientColor(ColorRef color, int row, int height);
