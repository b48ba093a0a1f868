/*
 * Turns a bar's value, range and marks into pixel columns, tones and row colours, with no state
 * and no drawing. barScale gives the factor that valuePixel applies, and pixel positions of this
 * kind go into barParts, which splits the filled length by tone. gradientColor then shades a
 * tone's colour row by row.
 */
#include "widgets/BarGeometry.h"

namespace {

constexpr int kEdgePercent = 66;

// The lower mark is tested first, so it wins if the marks are crossed.
BarTone toneWithBothMarks(int position, int upperMark, int lowerMark) {
    if (position <= lowerMark)
        return BarTone::Low;
    return position <= upperMark ? BarTone::Normal : BarTone::High;
}

int component(ColorRef color, int shift) {
    return int(color >> shift & 0xFF);
}

// Multiplying before dividing keeps the fraction: from 255 to 168, step 5 of 10 gives 255 - 43 =
// 212.
int blend(int from, int to, int step, int steps) {
    return from + (to - from) * step / steps;
}

} // namespace

float barScale(int areaWidth, int maximum) {
    return maximum > 0 ? float(areaWidth) / float(maximum) : 0.0f;
}

int valuePixel(int value, float scale) {
    return int(float(value) * scale);
}

std::vector<BarPart> barParts(int position, int endPixel, int upperMark, int lowerMark, int upperMarkPixel) {
    std::vector<BarPart> parts;
    auto add = [&](int left, int right, BarTone tone) {
        // Empty parts are dropped, so an endPixel of 0 yields no parts.
        if (right > left)
            parts.push_back({left, right, tone});
    };
    const bool hasUpper = upperMark != 0;
    const bool hasLower = lowerMark != 0;
    if (hasUpper && hasLower) {
        add(0, endPixel, toneWithBothMarks(position, upperMark, lowerMark));
    } else if (hasUpper && position > upperMark) {
        add(0, upperMarkPixel, BarTone::Normal);
        // With the mark at pixel 60 and the end at 80 the parts are [0, 60) and [61, 80).
        add(upperMarkPixel + 1, endPixel, BarTone::High);
    } else if (hasLower && position <= lowerMark) {
        add(0, endPixel, BarTone::Low);
    } else {
        add(0, endPixel, BarTone::Normal);
    }
    return parts;
}

ColorRef shadeColor(ColorRef color, int percent) {
    return makeColorRef(component(color, 0) * percent / 100, component(color, 8) * percent / 100,
                        component(color, 16) * percent / 100);
}

ColorRef gradientColor(ColorRef color, int row, int height) {
    const int middle = height / 2;
    const ColorRef edge = shadeColor(color, kEdgePercent);
    int step = 0;
    int steps = 1;
    if (row < middle) {
        step = middle - row;
        steps = middle;
    } else if (row > middle && height - 1 > middle) {
        // The lower half has its own divisor: at height 20 the middle is row 10, and row 19 is
        // step 9 of 9.
        step = row - middle;
        steps = height - 1 - middle;
    }
    // Rows outside the bar keep the edge shade.
    if (step > steps)
        step = steps;
    return makeColorRef(blend(component(color, 0), component(edge, 0), step, steps),
                        blend(component(color, 8), component(edge, 8), step, steps),
                        blend(component(color, 16), component(edge, 16), step, steps));
}
