/*
 * Finds a dimmed text colour by blending the text towards its background and checking the contrast
 * of each blend.
 */
#include "widgets/DisabledText.h"

#include "widgets/ColorRef.h"

#include <algorithm>
#include <cmath>

namespace {

double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        // Undoes the sRGB transfer curve, because luminance weights apply to linear light.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

double DisabledText::contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor DisabledText::on(const QColor& background, const QColor& text) {
    constexpr int kSteps = 10;
    // Shares run from 0.5 down to 0.1, so the first candidate that passes is the dimmest one
    // tried.
    for (int step = kSteps / 2; step > 0; --step) {
        const QColor candidate = mixed(text, background, double(step) / kSteps);
        if (contrast(candidate, background) >= kMinimumContrast)
            return candidate;
    }
    return text;
}
