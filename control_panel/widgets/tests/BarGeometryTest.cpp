/*
 * Checks the arithmetic behind the bars without creating a widget. It follows a value from scale
 * to pixel, then to the coloured parts of the bar, and last to the shading across its height. The
 * tables hold the boundary cases, where a change of rounding or of a comparison shows first.
 */
#include "widgets/BarGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(BarGeometry, ScaleAndValuePixels) {
    struct Case {
        int width, maximum, value, pixel;
    };
    // Pixels are cut to whole numbers, not rounded: at 150 / 6300 pixels per unit, 41 gives 0.98
    // and so 0, while 42 gives 1.
    const Case cases[] = {
        {200, 100, 37, 74},   {200, 100, 60, 120},  {300, 150, 120, 240},   {300, 150, 100, 200},
        {200, 150, 100, 133}, {200, 150, 120, 160}, {150, 6300, 6300, 150}, {150, 6300, 41, 0},
        {150, 6300, 42, 1},   {200, 100, -5, -10},
    };
    for (const Case& c : cases) {
        const float scale = barScale(c.width, c.maximum);
        EXPECT_EQ(valuePixel(c.value, scale), c.pixel) << c.width << "/" << c.maximum << " value " << c.value;
    }
    EXPECT_FLOAT_EQ(barScale(200, 100), 2.0f);
    // A maximum of 0 yields scale 0 instead of a division by zero.
    EXPECT_EQ(barScale(200, 0), 0.0f);
}

TEST(BarGeometry, PartsFollowTheColourRules) {
    using T = BarTone;
    struct Case {
        const char* what;
        int position, endPixel, upper, lower, upperPixel;
        std::vector<BarPart> parts;
    };
    // A mark of 0 is not set. The upper mark must be exceeded to count, while the lower one counts
    // when reached. Only a bar without a lower mark is split, with the high part starting one
    // pixel after the mark; with both marks the whole bar changes tone.
    const Case cases[] = {
        {"no marks", 37, 74, 0, 0, 0, {{0, 74, T::Normal}}},
        {"upper only, below", 60, 120, 100, 0, 200, {{0, 120, T::Normal}}},
        {"upper only, on the mark", 100, 200, 100, 0, 200, {{0, 200, T::Normal}}},
        {"upper only, above: split around the mark",
         120,
         240,
         100,
         0,
         200,
         {{0, 200, T::Normal}, {201, 240, T::High}}},
        {"both marks, above", 120, 240, 100, 50, 200, {{0, 240, T::High}}},
        {"both marks, between", 80, 160, 100, 50, 200, {{0, 160, T::Normal}}},
        {"both marks, on the lower", 50, 100, 100, 50, 200, {{0, 100, T::Low}}},
        {"both marks, on the upper", 100, 200, 100, 50, 200, {{0, 200, T::Normal}}},
        {"lower only, at it", 50, 100, 0, 50, 0, {{0, 100, T::Low}}},
        {"lower only, above", 51, 102, 0, 50, 0, {{0, 102, T::Normal}}},
        {"empty bar", 0, 0, 0, 0, 0, {}},
        {"negative position", -3, -6, 0, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(barParts(c.position, c.endPixel, c.upper, c.lower, c.upperPixel), c.parts) << c.what;
}

TEST(BarGeometry, ShadeTruncatesEachComponent) {
    // 66 percent of 89, 219 and 75 is 58.74, 144.54 and 49.5, each cut down.
    EXPECT_EQ(shadeColor(makeColorRef(89, 219, 75), 66), makeColorRef(58, 144, 49));
    EXPECT_EQ(shadeColor(makeColorRef(255, 255, 0), 66), makeColorRef(168, 168, 0));
    EXPECT_EQ(shadeColor(makeColorRef(1, 2, 3), 66), makeColorRef(0, 1, 1));
}

TEST(BarGeometry, GradientRunsFromEdgeToMiddleAndBack) {
    const ColorRef green = makeColorRef(89, 219, 75);
    const ColorRef edge = shadeColor(green, 66);
    // Even, odd and very small heights; the last row must return to the edge colour in each.
    for (int height : {20, 21, 15, 4}) {
        const int middle = height / 2;
        EXPECT_EQ(gradientColor(green, 0, height), edge) << height;
        EXPECT_EQ(gradientColor(green, middle, height), green) << height;
        EXPECT_EQ(gradientColor(green, height - 1, height), edge) << height;
        for (int row = 1; row < height; ++row) {
            // Takes the green byte out of 0x00BBGGRR; the shift binds before the mask.
            const int green0 = int(gradientColor(green, row - 1, height) >> 8 & 0xFF);
            const int green1 = int(gradientColor(green, row, height) >> 8 & 0xFF);
            if (row <= middle)
                EXPECT_GE(green1, green0) << "rising toward the middle, row " << row;
            else
                EXPECT_LE(green1, green0) << "falling toward the bottom, row " << row;
        }
    }
    // Row 5 is halfway to the middle row 10: green lies between 144 and 219 at 181.5 and is
    // expected as 182.
    EXPECT_EQ(gradientColor(green, 5, 20), makeColorRef(74, 182, 62));
}

} // namespace
