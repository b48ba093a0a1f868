#include "WireComparison.h"

#include <cstdio>

void WireComparison::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto wire = run.counters.find("wire_ms");
        if (run.error_occurred || wire == run.counters.end() || run.time_unit != benchmark::kMillisecond)
            continue;
        const double measured = run.GetAdjustedRealTime();
        const double ratio = measured / wire->second;
        std::printf(
            "%s: %.1f ms; wire time of its frames both ways %.1f ms; ratio %.3f (goal under %.2f: %s)\n",
            what_.c_str(), measured, wire->second.value, ratio, goal_, ratio < goal_ ? "met" : "missed");
    }
}
