/*
 * Checks a progress bar that paints its own fill, limit marks and frame, mostly by sampling pixels
 * on the middle row. Widths and ranges are chosen so that a unit is a whole number of pixels,
 * which makes the expected columns exact: position * width / range. Mark pixels are stored when
 * the marks or the size change and are not recomputed for a new range, so the order of SetRange,
 * SetMarks and resize matters. Other tests cover the value passed on to QProgressBar and the
 * number of paints.
 */
#include "widgets/CXProgressCtrl.h"
#include "widgets/BarGeometry.h"
#include "WidgetPixels.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

const ColorRef kBackground = makeColorRef(208, 209, 193);
const ColorRef kNormal = makeColorRef(89, 219, 75);
const ColorRef kYellow = makeColorRef(255, 255, 0);
const ColorRef kRed = makeColorRef(255, 0, 0);
constexpr int kHeight = 20;
// The fill has a vertical gradient that gives the plain base colour on this row, so exact colours
// can be compared here.
constexpr int kMiddle = kHeight / 2;

struct Bar {
    explicit Bar(int width) { bar.resize(width, kHeight); }
    QImage Render() { return renderWidget(bar); }
    CXProgressCtrl bar;
};

// 200 pixels for 100 units is 2 pixels per unit. Position 37 ends at 74, so column 73 is the last
// one filled, and the mark at 60 is a line one pixel wide at column 120.
TEST(CXProgressCtrl, BarEndAndMarkPixels) {
    Bar b(200);
    b.bar.SetRange(100);
    b.bar.SetPos(37);
    b.bar.SetMarks(60, 0);
    const QImage image = b.Render();
    EXPECT_EQ(pixelAt(image, 73, kMiddle), kNormal);
    EXPECT_EQ(pixelAt(image, 74, kMiddle), kBackground);
    // Skips the two frame rows at the top and at the bottom.
    for (int row = 2; row < kHeight - 2; ++row)
        EXPECT_EQ(pixelAt(image, 120, row), kRed) << "mark line row " << row;
    EXPECT_EQ(pixelAt(image, 119, kMiddle), kBackground);
    EXPECT_EQ(pixelAt(image, 121, kMiddle), kBackground);
}

TEST(CXProgressCtrl, ColourRulesOnRange150) {
    struct Case {
        const char* what;
        int upper, lower, position;
        // Expected colours on the middle row at the given columns (300 px: 2 px per unit).
        std::vector<std::pair<int, ColorRef>> pixels;
    };
    // With a lower mark of 0 no lower line is drawn, and only the part beyond the upper mark turns
    // yellow. With a lower mark set, the whole bar takes one colour: yellow above the upper mark
    // or at or below the lower one, normal in between. Position 50 with lower 50 shows that the
    // limit itself counts as low. The marks at 50 and 100 lie at columns 100 and 200.
    const Case cases[] = {
        {"upper 100 / lower 0, position 120: normal up to the mark, high after it",
         100,
         0,
         120,
         {{10, kNormal}, {199, kNormal}, {200, kRed}, {201, kYellow}, {239, kYellow}, {240, kBackground}}},
        {"upper 100 / lower 50, position 120: whole bar high",
         100,
         50,
         120,
         {{10, kYellow},
          {99, kYellow},
          {100, kRed},
          {199, kYellow},
          {200, kRed},
          {239, kYellow},
          {240, kBackground}}},
        {"upper 100 / lower 50, position 50: whole bar low",
         100,
         50,
         50,
         {{10, kYellow}, {99, kYellow}, {100, kRed}, {101, kBackground}, {200, kRed}}},
        {"upper 100 / lower 50, position 80: whole bar normal",
         100,
         50,
         80,
         {{10, kNormal}, {99, kNormal}, {100, kRed}, {159, kNormal}, {160, kBackground}}},
        {"upper 100 / lower 0, position 50: whole bar normal",
         100,
         0,
         50,
         {{10, kNormal}, {99, kNormal}, {100, kBackground}, {200, kRed}}},
    };
    for (const Case& c : cases) {
        Bar b(300);
        b.bar.SetRange(150);
        // Marks are set after the range, since a later change of range would not move them.
        b.bar.SetMarks(c.upper, c.lower);
        b.bar.SetPos(c.position);
        const QImage image = b.Render();
        for (const auto& [column, color] : c.pixels)
            EXPECT_EQ(pixelAt(image, column, kMiddle), color) << c.what << ", column " << column;
    }
}

TEST(CXProgressCtrl, BarRowsFollowTheGradient) {
    Bar b(200);
    b.bar.SetRange(100);
    b.bar.SetPos(50);
    const QImage image = b.Render();
    for (int row = 2; row < kHeight - 2; ++row)
        EXPECT_EQ(pixelAt(image, 40, row), gradientColor(kNormal, row, kHeight)) << "row " << row;
    // Guards against a flat fill, which would satisfy the loop if gradientColor returned the same
    // colour for each row.
    EXPECT_NE(pixelAt(image, 40, 2), pixelAt(image, 40, kMiddle));
}

TEST(CXProgressCtrl, SunkenFrameAroundTheArea) {
    Bar b(200);
    b.bar.SetRange(100);
    // A full bar would reach the edges, so this also shows that the frame is not covered by the
    // fill.
    b.bar.SetPos(100);
    const QImage image = b.Render();
    const QPalette& palette = b.bar.palette();
    // The frame is two pixels deep. Dark and then Shadow run along the top, Light and then
    // Midlight come in from the right, which makes the area look sunken.
    EXPECT_EQ(pixelAt(image, 50, 0), toColorRef(palette.color(QPalette::Dark)));
    EXPECT_EQ(pixelAt(image, 0, 10), toColorRef(palette.color(QPalette::Dark)));
    EXPECT_EQ(pixelAt(image, 50, 1), toColorRef(palette.color(QPalette::Shadow)));
    EXPECT_EQ(pixelAt(image, 50, kHeight - 1), toColorRef(palette.color(QPalette::Light)));
    EXPECT_EQ(pixelAt(image, 199, 10), toColorRef(palette.color(QPalette::Light)));
    EXPECT_EQ(pixelAt(image, 198, 10), toColorRef(palette.color(QPalette::Midlight)));
}

TEST(CXProgressCtrl, NewRangeKeepsTheMarkLinesUntilTheMarksChange) {
    Bar b(200);
    b.bar.SetRange(100);
    b.bar.SetMarks(60, 0);
    // On the new range 60 would belong at 60 * 200 / 200 = 60, yet the line stays at column 120.
    b.bar.SetRange(200);
    EXPECT_EQ(pixelAt(b.Render(), 120, kMiddle), kRed) << "mark kept at its old pixel";
    b.bar.SetMarks(60, 0);
    EXPECT_EQ(pixelAt(b.Render(), 120, kMiddle), kRed) << "same marks: nothing recomputed";
    // Changed marks are scaled with the current range: 80 * 200 / 200 = 80, and the line at 120
    // disappears.
    b.bar.SetMarks(80, 0);
    const QImage image = b.Render();
    EXPECT_EQ(pixelAt(image, 80, kMiddle), kRed);
    EXPECT_EQ(pixelAt(image, 120, kMiddle), kBackground);
}

TEST(CXProgressCtrl, ValueReachesTheProgressBarForAccessibility) {
    Bar b(200);
    b.bar.SetRange(6300);
    b.bar.SetPos(123);
    EXPECT_EQ(b.bar.value(), 123);
    EXPECT_EQ(b.bar.maximum(), 6300);
    // The control keeps the position it was given but passes on at most the maximum. QProgressBar
    // ignores a value outside its range, so without the limit it would stay at 123.
    b.bar.SetPos(7000);
    EXPECT_EQ(b.bar.getPos(), 7000);
    EXPECT_EQ(b.bar.value(), 6300);
}

// A bar that counts its paints.
class CountingBar : public CXProgressCtrl {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        CXProgressCtrl::paintEvent(event);
    }
};

TEST(CXProgressCtrl, ManyChangesCostOnePaintLater) {
    CountingBar bar;
    bar.resize(200, 18);
    bar.show();
    // Lets the paints caused by show() happen first, so that the counter starts from zero with
    // nothing pending.
    QCoreApplication::processEvents();
    bar.paints = 0;
    // SetPos may only request an update. Qt merges the requests into one paint when events are
    // processed, so fast changing values don't cost a paint each.
    for (int position : {10, 50, 99, 100, 0, 37}) {
        bar.SetPos(position);
        EXPECT_EQ(bar.paints, 0) << "no paint while the values change";
    }
    // The value itself is current at once; only the painting waits.
    EXPECT_EQ(bar.value(), 37);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.paints, 1);
}

TEST(CXProgressCtrl, PositionBeyondTheRangeFillsTheWholeBar) {
    Bar b(200);
    b.bar.SetRange(100);
    b.bar.SetPos(150);
    const QImage image = b.Render();
    // Position 150 would end at column 300. Columns 198 and 199 belong to the frame, so 197 is the
    // last one the fill can reach.
    EXPECT_EQ(pixelAt(image, 197, kMiddle), kNormal);
}

TEST(CXProgressCtrl, RangeOfZeroIsRefused) {
    Bar b(200);
    b.bar.SetRange(100);
    b.bar.SetPos(37);
    // A range of zero leaves nothing to scale by. The call is ignored as a whole, so the bar still
    // ends at column 74 of the old range.
    b.bar.SetRange(0);
    EXPECT_EQ(b.bar.getRangeMax(), 100);
    const QImage image = b.Render();
    EXPECT_EQ(pixelAt(image, 73, kMiddle), kNormal);
    EXPECT_EQ(pixelAt(image, 74, kMiddle), kBackground);
}

TEST(CXProgressCtrl, ScaleFollowsTheAreaWhenItIsPlaced) {
    CXProgressCtrl bar;
    bar.SetRange(100);
    bar.SetMarks(60, 0);
    bar.SetPos(37);
    // Range, marks and position were all set at another size. The resize has to recompute the
    // pixel positions, including the mark that a new range alone would leave in place.
    bar.resize(200, kHeight);
    const QImage image = renderWidget(bar);
    EXPECT_EQ(pixelAt(image, 73, kMiddle), kNormal);
    EXPECT_EQ(pixelAt(image, 74, kMiddle), kBackground);
    EXPECT_EQ(pixelAt(image, 120, kMiddle), kRed);
}

} // namespace
