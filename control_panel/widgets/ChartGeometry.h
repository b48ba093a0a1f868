#pragma once

#include <QRect>
#include <cstdint>

// Arithmetic of the heating strip chart (CGraph). Rows count from the chart's top edge; row 30 is 100 %
// of the motor's thermal load and the bottom row (the height) is 0 %.

constexpr int kChartFullRow = 30;
constexpr std::uint32_t kChartFullLoad = 1100000;
constexpr int kChartGridStep = 10;

// Row of the 66 % line: height + (30 - height) * 66 / 100.
int chartRow66(int height);

// Row of the trace for a thermal load: height - (height - 30) * load / 1100000. Loads above 100 % lie
// above row 30 and may leave the chart at the top.
int heatingLevel(int height, std::uint32_t load);

// Counters carried from tick to tick: the grid's scroll phase and the count-down to the next red marker.
struct ChartCounters {
    int gridPhase = 0;
    int markerCountdown = 0;
};

// What one tick does: copy the grid from this source column, and whether a red marker is drawn.
struct ChartTick {
    int gridColumn;
    bool marker;
};

// Advances the counters by one tick. The grid moves one pixel left per tick and repeats every 10 ticks;
// the marker comes on the first tick and then every width - 3 ticks.
ChartTick advanceChart(ChartCounters& counters, int width);

// The 2 px band of a level line drawn at the given row across the chart: that row and the one above it.
QRect chartLineRect(int row, int width);
