#pragma once
// What the graph view knows of one of its five graphs: the measurement it draws (a row of
// dll_nMeasureInfo, or none), its raw scale limits, the divisor of its row, its colour and whether it is shown.

#include "widgets/ColorRef.h"

struct GraphScale {
    static constexpr int kNone = -1;

    int measurement = kNone;
    int max = 0; // the largest positive value, 0 without one
    int min = 0; // the smallest negative value, 0 without one
    int divisor = 1;
    ColorRef colour = 0;
    bool shown = true;

    // A graph whose max and min are both 0 is neither drawn nor read off by the cursor.
    bool drawn() const { return max != 0 || min != 0; }
};
