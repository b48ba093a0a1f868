#pragma once
// Text colour of disabled controls in the panel's own colours (graphic style): dimmer than the enabled text,
// so a disabled control still looks disabled, yet readable on its background (contrast at least 3:1).

#include <QColor>

class DisabledText {
public:
    static constexpr double kMinimumContrast = 3.0;

    // Contrast ratio of two colours by their relative luminance: 1 (same) to 21 (black on white).
    static double contrast(const QColor& a, const QColor& b);

    // The enabled text moved halfway towards the background, or less where that would read below the
    // minimum; the enabled text itself when even it reads below.
    static QColor on(const QColor& background, const QColor& text);
};
