#pragma once
// What the link libraries' read benchmarks share: a libmodbus slave holding a known register block on a
// pseudo-terminal, the same reads through libmodbus's own master for comparison, and the closing line that
// prints both rates and their ratio.

#include "ModbusPeerSlave.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace readbench {

// The register block every read asks for: register firstRegister + i holds valueAt(i).
struct Block {
    int slaveAddress = 1;
    int firstRegister = 100;
    int count = 1;
    static std::uint16_t valueAt(int i) { return static_cast<std::uint16_t>(1000 + i); }
    std::uint16_t lastValue() const { return valueAt(count - 1); }
    void fill(ModbusPeerSlave& slave) const;
};

// Reads `block` through libmodbus's master (modbus_read_registers) opened on the line's device path.
void libmodbusReads(benchmark::State& state, const Block& block);

// Runs the registered benchmarks, then prints "<what>: <ours> ..., libmodbus ..., ratio ..." from the
// items per second of the two named benchmarks.
int runComparison(int argc, char** argv, const std::string& ours, const std::string& theirs, const std::string& what);

// Two benchmarks (by registered name) whose rates are compared, and what the closing line calls them.
struct Comparison {
    std::string ours;
    std::string theirs;
    std::string what;
};
// Runs the registered benchmarks with their repetitions in random order, so that a machine whose load changes
// during the run weighs on both sides of a comparison alike, then prints one closing line a comparison from
// the median of each benchmark's repetitions.
int runInterleavedComparisons(int argc, char** argv, const std::vector<Comparison>& comparisons);

} // namespace readbench
