#pragma once
// The closing lines of the line-time benchmarks: each benchmark's measured time per iteration (in
// milliseconds) beside the wire time of its frames both ways (its "wire_ms" counter), their ratio and the
// goal.

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

class WireComparison : public benchmark::ConsoleReporter {
public:
    // `what` names the measurement; `goal` is the largest ratio over the wire time that meets it (1.05).
    WireComparison(std::string what, double goal) : what_(std::move(what)), goal_(goal) {}

    void ReportRuns(const std::vector<Run>& runs) override;

private:
    std::string what_;
    double goal_;
};
