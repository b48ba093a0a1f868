// The search of a whole line at one speed against the relay simulator pacing its line at 9600 bit/s,
// beside its physical limit: for each of the 247 addresses the request's wire time (8 characters of 11
// bits) and the silence budget. And the usual case: the relay at the stored address and speed.
#include "RelayScanner.h"
#include "SimulatorProcess.h"
#include "TarveskScanLink.h"
#include "WireComparison.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr std::uint32_t kBaud = 9600;
constexpr int kBitsPerCharacter = 11;
constexpr int kRequestCharacters = 8;
constexpr int kBudgetMs = 50;
constexpr int kAddresses = 247;

const RelayCatalog& catalog() {
    static const RelayCatalog instance =
        RelayCatalog::load(QCoreApplication::applicationDirPath() + "/plugins");
    return instance;
}

double limitMilliseconds() {
    const double requestMs = kRequestCharacters * kBitsPerCharacter * 1000.0 / kBaud;
    return kAddresses * (requestMs + kBudgetMs);
}

std::size_t search(const QString& port, const std::vector<ScanPlan::Step>& plan, bool firstOnly) {
    TarveskScanLink link(port.toStdU16String());
    RelayScanner scanner(link, catalog());
    std::size_t found = 0;
    scanner.run(
        plan, std::chrono::milliseconds(kBudgetMs), firstOnly, [](const RelayScanner::Progress&) {},
        [&found](const FoundRelay&) { ++found; });
    return found;
}

// Nothing answers at 9600 bit/s: every address costs its request and the whole budget.
void silentLineAt9600(benchmark::State& state) {
    SimulatorProcess sim({"--link", "scan-bench", "--speed", "19200", "--line-speed", "auto"});
    const auto plan = ScanPlan::make({kBaud}, 1, kAddresses);
    for (auto _ : state)
        if (search(sim.link(), plan, false) != 0) {
            state.SkipWithError("something answered");
            break;
        }
    state.counters["wire_ms"] = limitMilliseconds();
}
BENCHMARK(silentLineAt9600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The relay at its stored address 117 and speed: found first, named, and the search ends (goal: 0.5 s).
void storedRelayFirst(benchmark::State& state) {
    SimulatorProcess sim(
        {"--link", "scan-bench-stored", "--speed", "19200", "--line-speed", "auto", "--relay", "117"});
    const auto plan = ScanPlan::make(ScanPlan::relaySpeeds(), 1, kAddresses, ScanPlan::Step{19200, 117});
    for (auto _ : state)
        if (search(sim.link(), plan, true) != 1) {
            state.SkipWithError("the relay was not found");
            break;
        }
}
BENCHMARK(storedRelayFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    WireComparison reporter(
        "search of 247 addresses at 9600 bit/s, budget 50 ms, beside 247 x (request + budget)", 1.15);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
