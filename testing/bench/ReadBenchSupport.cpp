/*
 * Times register reads through libmodbus against a slave on a pseudo-terminal and compares named
 * benchmarks once all have run. Each read loop reports its iterations as items processed; the
 * reporter picks up the resulting items_per_second along with the CPU time, keyed by benchmark
 * name. After the run, the closing lines look both sides up under those names, so a comparison
 * must use the registered names exactly.
 */
#include "ReadBenchSupport.h"

#include <cstdio>
#include <map>
#include <modbus.h>
#include <vector>

namespace readbench {

void Block::fill(ModbusPeerSlave& slave) const {
    for (int i = 0; i < count; ++i)
        slave.setRegister(firstRegister + i, valueAt(i));
}

void libmodbusReads(benchmark::State& state, const Block& block) {
    VirtualSerialLine line;
    ModbusPeerSlave slave(line, block.slaveAddress);
    block.fill(slave);
    modbus_t* master = modbus_new_rtu(line.devicePath().c_str(), 19200, 'N', 8, 1);
    if (!master || modbus_set_slave(master, block.slaveAddress) != 0 || modbus_connect(master) != 0) {
        state.SkipWithError("cannot open the libmodbus master");
        modbus_free(master);
        return;
    }
    std::vector<std::uint16_t> values(static_cast<std::size_t>(block.count));
    for (auto _ : state) {
        // The last register is checked as well as the count, so a reply with wrong data ends the
        // run. For a block of 10 it must hold 1000 + 9 = 1009.
        if (modbus_read_registers(master, block.firstRegister, block.count, values.data()) != block.count ||
            values.back() != block.lastValue()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    modbus_close(master);
    modbus_free(master);
    state.SetItemsProcessed(state.iterations());
}

namespace {

// A benchmark's reads per second and the CPU time a read took on the reading thread (the medians of its
// repetitions when it has several).
struct Summary {
    double rate = 0;
    double cpuMicroseconds = 0;
};

// Keeps each benchmark's summary for the comparisons printed at the end.
class RateReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, Summary> summaries;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto found = run.counters.find("items_per_second");
            // With repetitions only the median aggregate counts; a benchmark run once has no
            // aggregates, so its single run is taken.
            const bool summary = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1;
            // CPU time comes in the run's own unit, so it is scaled to microseconds: 0.05 ms gives
            // 0.05 * 1e6 / 1e3 = 50.
            if (found != run.counters.end() && !run.error_occurred && summary)
                summaries[run.run_name.function_name] = {
                    found->second.value, run.GetAdjustedCPUTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit)};
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

int runComparisons(int argc, char** argv, const std::vector<Comparison>& comparisons) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Comparison& comparison : comparisons) {
        // A name that was filtered out or failed gets a zero Summary from operator[], and the rate
        // check below then drops its line.
        const Summary ours = reporter.summaries[comparison.ours];
        const Summary theirs = reporter.summaries[comparison.theirs];
        if (ours.rate > 0 && theirs.rate > 0)
            std::printf("%s per second: ours %.0f, libmodbus %.0f, ratio %.2f; CPU a read ours %.1f us, libmodbus %.1f us\n",
                        comparison.what.c_str(), ours.rate, theirs.rate, ours.rate / theirs.rate, ours.cpuMicroseconds,
                        theirs.cpuMicroseconds);
    }
    return 0;
}

} // namespace

int runComparison(int argc, char** argv, const std::string& ours, const std::string& theirs, const std::string& what) {
    return runComparisons(argc, argv, {{ours, theirs, what}});
}

int runInterleavedComparisons(int argc, char** argv, const std::vector<Comparison>& comparisons) {
    std::vector<char*> args(argv, argv + argc);
    // A writable array, because argv entries are char*; it must outlive the call that parses them.
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleaved); // a flag on the command line still overrides it
    return runComparisons(static_cast<int>(args.size()), args.data(), comparisons);
}

} // namespace readbench
