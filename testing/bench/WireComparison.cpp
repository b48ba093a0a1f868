/*
 * Adds a line under the usual console table for runs that carry a wire_ms counter, setting
 * measured time against the least time the line allows.
 */
#include "WireComparison.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

// A decimal point whatever the locale: the benchmarks' QCoreApplication takes the desktop's.
std::string fixed(double value, int digits) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits).ptr;
    return std::string(text, end);
}

} // namespace

void WireComparison::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto wire = run.counters.find("wire_ms");
        // Both times must be in milliseconds for the ratio to mean anything, so runs in another
        // unit are passed over.
        if (run.error_occurred || wire == run.counters.end() || run.time_unit != benchmark::kMillisecond)
            continue;
        const double measured = run.GetAdjustedRealTime();
        // Judged unrounded: 1.0499 prints as 1.050 yet meets a goal of 1.05.
        const double ratio = measured / wire->second;
        std::printf("%s: %s ms; on the line at the least %s ms; ratio %s (goal under %s: %s)\n",
                    what_.c_str(), fixed(measured, 1).c_str(), fixed(wire->second.value, 1).c_str(),
                    fixed(ratio, 3).c_str(), fixed(goal_, 2).c_str(), ratio < goal_ ? "met" : "missed");
    }
}
