/*
 * Turns loads into chart rows and steps the counters that scroll the grid and space the markers.
 */
#include "widgets/ChartGeometry.h"

namespace {

constexpr int kMarkerInset = 3;

} // namespace

int chartRow66(int height) {
    // Height 130 gives 130 - 66 = 64.
    return height + (kChartFullRow - height) * 66 / 100;
}

int heatingLevel(int height, std::uint32_t load) {
    // 64 bits hold the product of span and load; height 130 and load 550000 give row 80.
    const std::int64_t span = height - kChartFullRow;
    return int(height - span * std::int64_t(load) / std::int64_t(kChartFullLoad));
}

ChartTick advanceChart(ChartCounters& counters, int width) {
    // Columns run from 0 to 9, then wrap.
    if (counters.gridPhase >= kChartGridStep)
        counters.gridPhase = 0;
    const int gridColumn = counters.gridPhase++;
    if (counters.markerCountdown > 0)
        --counters.markerCountdown;
    const bool marker = counters.markerCountdown == 0;
    if (marker)
        counters.markerCountdown = width - kMarkerInset;
    return {gridColumn, marker};
}

QRect chartLineRect(int row, int width) {
    return QRect(0, row - 1, width, 2);
}
