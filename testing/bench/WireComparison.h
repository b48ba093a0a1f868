#pragma once
// The closing lines of the line-time benchmarks: each benchmark's measured time per iteration (in
// milliseconds) beside the time its transactions take on the line at the least (its "wire_ms" counter: the
// frames both ways, and the silence before each reply), their ratio and the goal.

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

class WireComparison : public benchmark::ConsoleReporter {
public:
    // `what` names the measurement; `goal` is the largest ratio over the wire time that meets it (1.05).
    WireComparison(std::string what, double goal) : what_(std::move(what)), goal_(goal) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // The silence a relay keeps before each reply on a paced line (11-bit characters): 3.5 characters,
    // a fixed 1.75 ms above 19200 bit/s.
    static double replySilenceSeconds(double bitsPerSecond) {
        return bitsPerSecond > 19200.0 ? 0.00175 : 3.5 * 11.0 / bitsPerSecond;
    }

private:
    std::string what_;
    double goal_;
};
