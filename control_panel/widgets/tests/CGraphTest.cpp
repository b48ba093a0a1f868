/*
 * Checks the scrolling heating chart pixel by pixel. Most tests call the timer handler directly
 * through the Chart fixture and render the result, so the outcome depends on the number of ticks
 * and not on time. They cover the grid, the markers, the level lines and the trace, each with the
 * column or row it must have after a given number of ticks. The last test compares the scrolled
 * picture with one drawn afresh and with what the window shows.
 */
#include "widgets/CGraph.h"
#include "WidgetPixels.h"

#include "EventWait.h"

#include <QCoreApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
const ColorRef kGrid = 0x00408000;
const ColorRef kBlack = 0;
const ColorRef kRed = makeColorRef(255, 0, 0);
const ColorRef kYellow = makeColorRef(255, 255, 0);
const ColorRef kMagenta = makeColorRef(255, 0, 255);
const ColorRef kCyan = makeColorRef(0, 255, 255);
// A marker spans the full height except where the level lines, their labels and the trace cover it.
constexpr int kMarkerRows = kHeight - 16;

// Gives the chart its size before the first tick, since the expected columns and rows are derived
// from 200 by 100.
struct Chart {
    Chart() { chart.resize(kWidth, kHeight); }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            chart.onTimer();
    }
    QImage Render() { return renderWidget(chart); }
    CGraph chart;
};

// Where a marker crosses a grid line the two colours are combined bit by bit, so 0x000000FF over
// 0x00408000 reads 0x004080FF. Both count as marker.
bool isRedMarker(ColorRef pixel) {
    return pixel == kRed || pixel == (kRed | kGrid);
}

bool isTrace(ColorRef pixel) {
    return pixel == kYellow || pixel == (kYellow | kGrid);
}

int markerRows(const QImage& image, int column) {
    int rows = 0;
    for (int row = 0; row < kHeight; ++row)
        rows += isRedMarker(pixelAt(image, column, row)) ? 1 : 0;
    return rows;
}

TEST(CGraph, AttachedChartShowsTheGridOnly) {
    Chart c;
    const QImage image = c.Render();
    EXPECT_EQ(pixelAt(image, 0, 5), kGrid);
    EXPECT_EQ(pixelAt(image, 10, 5), kGrid);
    EXPECT_EQ(pixelAt(image, 5, 10), kGrid);
    EXPECT_EQ(pixelAt(image, 5, 5), kBlack);
    // The level lines are absent until the first tick.
    EXPECT_EQ(countColor(image, image.rect(), kMagenta), 0);
}

TEST(CGraph, RedMarkerAtTheFirstTickMovesLeftWithTheTrace) {
    Chart c;
    c.Ticks(1);
    QImage image = c.Render();
    // A new marker appears at column 196 and moves one pixel per tick, so five more ticks put it
    // at 191.
    const int marker = kWidth - 4;
    EXPECT_GE(markerRows(image, marker), kMarkerRows) << "full-height marker after the first tick";
    EXPECT_EQ(markerRows(image, marker + 1), 0);
    EXPECT_EQ(markerRows(image, marker - 1), 0);
    c.Ticks(5);
    image = c.Render();
    EXPECT_GE(markerRows(image, marker - 5), kMarkerRows);
    EXPECT_EQ(markerRows(image, marker), 0);
}

TEST(CGraph, NextMarkerComesWidthMinusThreeTicksLater) {
    Chart c;
    // The first tick draws the marker at column 196 and the other 196 ticks carry it to column 0.
    // One tick more pushes it out and starts the next one at 196.
    c.Ticks(kWidth - 3);
    QImage image = c.Render();
    EXPECT_GE(markerRows(image, 0), kMarkerRows) << "the first marker has reached the left edge";
    EXPECT_EQ(markerRows(image, kWidth - 4), 0);
    c.Ticks(1);
    image = c.Render();
    EXPECT_GE(markerRows(image, kWidth - 4), kMarkerRows);
    EXPECT_EQ(markerRows(image, 0), 0);
}

TEST(CGraph, LevelLinesAndLabels) {
    Chart c;
    c.Ticks(1);
    const QImage image = c.Render();
    struct Case {
        int row;
        ColorRef color;
    };
    // Each line is two pixels thick. The 100 percent level lies 70 pixels above the bottom of the
    // chart, at row 30, and 66 percent at 100 - 46.2 = 53.8.
    const Case lines[] = {{29, kMagenta}, {30, kMagenta}, {53, kCyan}, {54, kCyan}};
    for (const Case& line : lines)
        for (int column : {60, 120, kWidth - 1})
            EXPECT_EQ(pixelAt(image, column, line.row), line.color)
                << "row " << line.row << " col " << column;
    for (int row : {28, 31, 52, 55})
        EXPECT_NE(pixelAt(image, 100, row), kMagenta) << row;
    // Thresholds instead of exact colours, because smoothed glyph edges blend with the background.
    const auto magentaText = [](QColor p) { return p.red() > 128 && p.green() < 64 && p.blue() > 128; };
    const auto cyanText = [](QColor p) { return p.red() < 64 && p.green() > 128 && p.blue() > 128; };
    EXPECT_GT(countWhere(image, QRect(0, 15, 50, 13), magentaText), 10) << "\"100%\" above the 100 % line";
    EXPECT_GT(countWhere(image, QRect(0, 39, 50, 13), cyanText), 10) << "\"66%\" above the 66 % line";
    // The label stands only at the left end of its line.
    EXPECT_EQ(countWhere(image, QRect(60, 15, 100, 13), magentaText), 0);
}

TEST(CGraph, TraceFollowsTheHeatingLevel) {
    Chart c;
    c.chart.setHeating(550000);
    c.Ticks(6);
    QImage image = c.Render();
    // 550000 is half of the full level 1100000, so the trace lies half of 70 pixels above the
    // bottom: 100 - 35 = 65.
    const int level = 65;
    const int column = kWidth - 6;
    for (int row : {level - 1, level, level + 1})
        EXPECT_TRUE(isTrace(pixelAt(image, column, row))) << "3 px trace, row " << row;
    for (int row : {level - 4, level + 4})
        EXPECT_FALSE(isTrace(pixelAt(image, column, row))) << row;
    EXPECT_FALSE(isTrace(pixelAt(image, 100, level))) << "the trace starts at the right edge";

    c.chart.resetLevels();
    c.Ticks(6);
    image = c.Render();
    EXPECT_FALSE(isTrace(pixelAt(image, column, level))) << "both levels back at the bottom";
    // Six more ticks have carried the earlier trace six pixels to the left, still at its old
    // height.
    EXPECT_TRUE(isTrace(pixelAt(image, column - 6, level))) << "the old trace scrolled on";
}

TEST(CGraph, GridMovesOnePixelLeftPerTick) {
    Chart c;
    // The first tick leaves the grid in place and the second moves it by one, from column 10 to 9.
    // Nine more ticks complete ten steps, the spacing of the grid.
    c.Ticks(2);
    QImage image = c.Render();
    EXPECT_EQ(pixelAt(image, 9, 5), kGrid);
    EXPECT_EQ(pixelAt(image, 10, 5), kBlack);
    c.Ticks(9);
    image = c.Render();
    EXPECT_EQ(pixelAt(image, 10, 5), kGrid) << "after ten steps the grid is back in place";
}

TEST(CGraph, TimerTicksEvery300msAndStoppedChartKeepsItsPicture) {
    Chart c;
    c.chart.startScrolling();
    EXPECT_TRUE(c.chart.scrollTimer().isActive());
    EXPECT_EQ(c.chart.scrollTimer().interval(), 300);
    c.chart.stopScrolling();
    EXPECT_FALSE(c.chart.scrollTimer().isActive());
    // Ticks by hand still draw after the timer is stopped; handling events afterwards must not add
    // another.
    c.Ticks(3);
    const QImage before = c.Render();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.Render(), before);
}

// A tick draws only what the shift cannot carry, on the chart's picture and on the screen; whatever the
// ticks between two paints, the window shows the chart's picture, and that is the picture drawn afresh from
// the grid and the trace.
TEST(CGraph, ScrolledPictureIsTheChartDrawnAfresh) {
    QWidget window;
    auto* chart = new CGraph(&window);
    // An offset inside the window, so a mistake between chart and window coordinates would show in
    // the grabbed picture.
    chart->setGeometry(20, 10, kWidth, kHeight);
    window.resize(kWidth + 40, kHeight + 20);
    window.show();
    // The window must have been prepared for display before its pixels are read.
    ASSERT_TRUE(waitForEvents([&] { return chart->testAttribute(Qt::WA_WState_Polished); }));
    // Handles pending paints, then cuts the chart's area out of the window's screen picture. The
    // conversion matters because QImage treats pictures of different formats as unequal.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(
            chart->geometry());
    };
    // Single ticks, several ticks before one paint and a full width of ticks that replaces the
    // whole trace, with the load jumping both up and down between them.
    const struct {
        int ticks;
        std::uint32_t load;
    } steps[] = {{1, 0}, {1, 550000}, {3, 1100000}, {1, 200000}, {12, 900000}, {kWidth, 300000}, {2, 0}};
    int tick = 0;
    for (const auto& step : steps) {
        chart->setHeating(step.load);
        for (int i = 0; i < step.ticks; ++i)
            chart->onTimer();
        tick += step.ticks;
        // Names the total number of ticks so far in a failure message.
        SCOPED_TRACE(tick);
        EXPECT_EQ(chart->composite(), chart->recomposed());
        EXPECT_EQ(shown(), chart->composite());
    }
}

} // namespace
