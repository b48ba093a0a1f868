/*
 * Pins down how a graph control of a given size turns seconds and raw values into pixels, and
 * pixels back into times, values and selections. Nearly all tests use one constant 630 x 230
 * control, whose plot runs from 20 to 620 across and from 10 to 210 down, so expected numbers can
 * be worked out by hand. The horizontal mapping also depends on the TimeWindow passed in, the
 * vertical one on a GraphScale. The last tests place labels and cursor texts so that they stay
 * within the edges.
 */
#include "browser/GraphGeometry.h"

#include <gtest/gtest.h>

namespace {

// A plot 600 px wide (w = 10) and 200 px high (h = 20).
const GraphGeometry kGeometry(QSize(630, 230));

// The maximum comes before the minimum, as in the Case tables below. A divisor of 1 leaves the raw
// value as the one shown.
GraphScale scale(int max, int min, int divisor = 1) {
    GraphScale s;
    s.measurement = 0;
    s.max = max;
    s.min = min;
    s.divisor = divisor;
    return s;
}

TEST(GraphGeometryTest, PlotAndGrid) {
    EXPECT_EQ(kGeometry.left(), 20);
    EXPECT_EQ(kGeometry.top(), 10);
    EXPECT_EQ(kGeometry.right(), 620);
    EXPECT_EQ(kGeometry.bottom(), 210);
    EXPECT_EQ(kGeometry.columnWidth(), 10);
    EXPECT_EQ(kGeometry.rowHeight(), 20);
    EXPECT_EQ(kGeometry.gridHeight(), 200);
    const GraphGeometry odd(QSize(700, 300)); // 670 / 60 and 270 / 10
    // Columns have a whole number of pixels, so the grid may be narrower than the plot: 670 / 60
    // gives 11, and 60 columns of 11 px cover 660 px.
    EXPECT_EQ(odd.columnWidth(), 11);
    EXPECT_EQ(odd.gridWidth(), 660);
    EXPECT_EQ(odd.rowHeight(), 27);
}

TEST(GraphGeometryTest, ValuesMapBetweenMinOnTheBottomAndMaxOnTheGridTop) {
    struct Case {
        int max, min, value, above;
    };
    // Height above the bottom is (value - min) x 200 / (max - min), cut to whole pixels. For 1 on
    // a scale of 0 to 3 that is 66.67, hence 66; for -150 on -300 to 0 it is 100.
    for (const Case& c : {Case{500, 0, 250, 100}, Case{500, 0, 500, 200}, Case{500, 0, 0, 0},
                          Case{100, -100, 0, 100}, Case{100, -100, -100, 0}, Case{0, -300, -150, 100},
                          Case{3, 0, 1, 66}}) {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.min << " " << c.value);
        EXPECT_EQ(kGeometry.bottom() - kGeometry.y(c.value, scale(c.max, c.min)), c.above);
    }
}

TEST(GraphGeometryTest, TimesMapFromTheWindowStart) {
    TimeWindow window; // c = 1440 s
    EXPECT_EQ(kGeometry.x(0, window), 20);
    EXPECT_EQ(kGeometry.x(43200, window), 320);
    // One second short of a full column: 1439 x 10 / 1440 is 9.99, cut to 9 px right of the left
    // edge.
    EXPECT_EQ(kGeometry.x(1439, window), 29);
    window.zoomTo(3600, 5400); // c = 30 s
    EXPECT_EQ(kGeometry.x(100, window), 20); // before the window: on the left edge
    EXPECT_EQ(kGeometry.x(3600 + 45, window), 35);
    // Both edges of the plot count as outside, so only 21 to 619 are inside.
    EXPECT_FALSE(kGeometry.insidePlot(20));
    EXPECT_TRUE(kGeometry.insidePlot(21));
    EXPECT_TRUE(kGeometry.insidePlot(619));
    EXPECT_FALSE(kGeometry.insidePlot(620));
}

TEST(GraphGeometryTest, CursorReadsValuesAtItsHeight) {
    struct Case {
        int max, min, divisor, above;
        const char* text;
    };
    // The height is turned back into a raw value and then divided: 100 px of 200 on 0 to 150 is
    // 75, and divisor 10 makes it 7.5. In these cases numbers below 1, negative ones included,
    // have two decimals and the larger ones have one.
    for (const Case& c : {Case{150, 0, 10, 100, "7.5"}, Case{150, 0, 10, 0, "0.00"}, Case{87, 0, 100, 200, "0.87"},
                          Case{100, -100, 1, 100, "0.00"}, Case{100, -100, 1, 20, "-80.00"},
                          Case{500, 0, 1, 200, "500.0"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kGeometry.cursorValue(kGeometry.bottom() - c.above, scale(c.max, c.min, c.divisor)), c.text);
    }
}

TEST(GraphGeometryTest, CursorTimeAndZoomPercentage) {
    TimeWindow window;
    EXPECT_EQ(TimeWindow::timeText(kGeometry.timeAt(320, window)), "12:00:00");
    EXPECT_EQ(TimeWindow::timeText(kGeometry.timeAt(5, window)), "00:00:00");
    EXPECT_EQ(kGeometry.percentAt(320), 50);
    EXPECT_EQ(kGeometry.percentAt(0), 0);
    EXPECT_EQ(kGeometry.percentAt(900), 96); // taken as at most W = 600 px: (600 − 20) × 100 / 600
}

TEST(GraphGeometryTest, SelectionColumnsBecomeSecondsWithinTheDay) {
    TimeWindow window;
    EXPECT_EQ(kGeometry.selectionStart(0, window), 0);
    EXPECT_EQ(kGeometry.selectionStart(30, window), 1440);
    EXPECT_EQ(kGeometry.selectionEnd(629, window), 86400);
    EXPECT_EQ(kGeometry.selectionEnd(320, window), 43200);
}

TEST(GraphGeometryTest, SelectionEdgesInTheMarginsAreTakenIntoTheGridFirst) {
    TimeWindow hour;
    hour.zoomTo(36000, 39600); // 60 s per column
    struct Case {
        int x, start, end;
    };
    // An hour inside the day shows why limiting the result to the day is not enough: 15 px left of
    // the grid at 6 s per pixel would make x = 5 start at 35910, before the window.
    for (const Case& c : {Case{5, 36000, 36000}, Case{0, 36000, 36000}, Case{20, 36000, 36000},
                          Case{30, 36060, 36060}, Case{620, 39600, 39600}, Case{625, 39600, 39600},
                          Case{629, 39600, 39600}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(kGeometry.selectionStart(c.x, hour), c.start);
        EXPECT_EQ(kGeometry.selectionEnd(c.x, hour), c.end);
    }
}

TEST(GraphGeometryTest, LabelBoxesStayInsideTheControl) {
    // The box is centred on x, 320 - 40 = 280, and then pushed inward where it would leave the
    // control: 580 becomes 550, which is 630 - 80.
    EXPECT_EQ(kGeometry.labelBox(320, 8), QRect(280, 212, 80, 18));
    EXPECT_EQ(kGeometry.labelBox(20, 8), QRect(0, 212, 80, 18));
    EXPECT_EQ(kGeometry.labelBox(620, 8), QRect(550, 212, 80, 18));
}

TEST(GraphGeometryTest, CursorTimeBoxFlipsAtTheRightEdge) {
    EXPECT_EQ(kGeometry.cursorTimeBox(100, 8), QRect(103, 0, 80, 20));
    // To the right of the cursor the box would end at 563 + 80 = 643, beyond the 630 px control,
    // so it goes 3 px to the left: 560 - 3 - 80 = 477.
    EXPECT_EQ(kGeometry.cursorTimeBox(560, 8), QRect(477, 0, 80, 20));
}

TEST(GraphGeometryTest, CursorValueLinesKeepGraphOneOnTop) {
    EXPECT_EQ(kGeometry.cursorValueTops(50, 3), std::vector<int>({53, 73, 93}));
    // Below the cursor three lines of 20 px would reach 213, past the plot's bottom at 210. The
    // whole block moves up to end at 150, and its order stays the same.
    EXPECT_EQ(kGeometry.cursorValueTops(150, 3), std::vector<int>({90, 110, 130}));
    EXPECT_TRUE(kGeometry.cursorValueTops(150, 0).empty());
}

} // namespace
