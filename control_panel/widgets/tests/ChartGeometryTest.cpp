/*
 * Checks the integer arithmetic behind a scrolling chart, without any widget. Rows count
 * downwards, with the zero line at the bottom and full scale 30 pixels below the top. Scrolling
 * depends on ChartCounters, which advanceChart changes on each tick.
 */
#include "widgets/ChartGeometry.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(ChartGeometry, Row66) {
    // 70 usable rows * 66 / 100 is 46 after truncation, and 100 - 46 = 54.
    EXPECT_EQ(chartRow66(100), 54);
    EXPECT_EQ(chartRow66(30), 30);
    EXPECT_EQ(chartRow66(170), 170 - 140 * 66 / 100);
}

TEST(ChartGeometry, HeatingLevelRows) {
    struct Case {
        int height;
        std::uint32_t load;
        int row;
    };
    // A load of 1100000 is full scale: half of it at height 100 gives 100 - 35 = 65. Larger loads
    // are not limited, so the row can go negative.
    const Case cases[] = {
        {100, 0, 100},     {100, 1100000, 30},  {100, 550000, 65},     {170, 1100000, 30},
        {170, 726000, 78}, {100, 2200000, -40}, {100, 11000000, -600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(heatingLevel(c.height, c.load), c.row) << c.height << " px, load " << c.load;
}

TEST(ChartGeometry, GridScrollsOnePixelPerTickAndRepeatsEveryTen) {
    ChartCounters counters;
    std::vector<int> columns;
    for (int tick = 0; tick < 23; ++tick)
        columns.push_back(advanceChart(counters, 200).gridColumn);
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
    EXPECT_EQ(columns, expected);
}

TEST(ChartGeometry, MarkerOnFirstTickThenEveryWidthMinusThree) {
    for (int width : {20, 200}) {
        ChartCounters counters;
        std::vector<int> markerTicks;
        // The last tick is the fourth marker; for width 20 the period is 17 and the markers fall
        // on 1, 18, 35 and 52.
        for (int tick = 1; tick <= 3 * (width - 3) + 1; ++tick)
            if (advanceChart(counters, width).marker)
                markerTicks.push_back(tick);
        const int period = width - 3;
        const std::vector<int> expected{1, 1 + period, 1 + 2 * period, 1 + 3 * period};
        EXPECT_EQ(markerTicks, expected) << "width " << width;
    }
}

TEST(ChartGeometry, LineBandCoversTheRowAndTheOneAbove) {
    EXPECT_EQ(chartLineRect(54, 200), QRect(0, 53, 200, 2));
}

} // namespace
