#include "BarGeometry.h"

namespace {

constexpr int kEdgePercent = 66;

BarTone ToneWithBothMarks(int position, int upperMark, int lowerMark) {
    if (position <= lowerMark)
        return BarTone::Low;
    return position <= upperMark ? BarTone::Normal : BarTone::High;
}

int Component(ColorRef color, int shift) {
    return int(color >> shift & 0xFF);
}

int Blend(int from, int to, int step, int steps) {
    return from + (to - from) * step / steps;
}

} // namespace

float BarScale(int areaWidth, int maximum) {
    return maximum > 0 ? float(areaWidth) / float(maximum) : 0.0f;
}

int ValuePixel(int value, float scale) {
    return int(float(value) * scale);
}

std::vector<BarPart> BarParts(int position, int endPixel, int upperMark, int lowerMark, int upperMarkPixel) {
    std::vector<BarPart> parts;
    auto add = [&](int left, int right, BarTone tone) {
        if (right > left)
            parts.push_back({left, right, tone});
    };
    const bool hasUpper = upperMark != 0;
    const bool hasLower = lowerMark != 0;
    if (hasUpper && hasLower) {
        add(0, endPixel, ToneWithBothMarks(position, upperMark, lowerMark));
    } else if (hasUpper && position > upperMark) {
        add(0, upperMarkPixel, BarTone::Normal);
        add(upperMarkPixel + 1, endPixel, BarTone::High);
    } else if (hasLower && position <= lowerMark) {
        add(0, endPixel, BarTone::Low);
    } else {
        add(0, endPixel, BarTone::Normal);
    }
    return parts;
}

ColorRef ShadeColor(ColorRef color, int percent) {
    return MakeColorRef(Component(color, 0) * percent / 100, Component(color, 8) * percent / 100,
                        Component(color, 16) * percent / 100);
}

ColorRef GradientColor(ColorRef color, int row, int height) {
    const int middle = height / 2;
    const ColorRef edge = ShadeColor(color, kEdgePercent);
    int step = 0;
    int steps = 1;
    if (row < middle) {
        step = middle - row;
        steps = middle;
    } else if (row > middle && height - 1 > middle) {
        step = row - middle;
        steps = height - 1 - middle;
    }
    if (step > steps)
        step = steps;
    return MakeColorRef(Blend(Component(color, 0), Component(edge, 0), step, steps),
                        Blend(Component(color, 8), Component(edge, 8), step, steps),
                        Blend(Component(color, 16), Component(edge, 16), step, steps));
}
