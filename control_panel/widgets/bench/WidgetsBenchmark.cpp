// Drawing cost of the widgets the polling thread updates most: one chart tick, one bar position change.
#include "widgets/CGraph.h"
#include "widgets/CXProgressCtrl.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void ChartTick(benchmark::State& state) {
    CGraph chart;
    chart.resize(int(state.range(0)), 170);
    std::uint32_t load = 0;
    for (auto _ : state) {
        // The level changes at every tick and wraps after about 145 of them, so the trace keeps
        // moving up and down.
        load = (load + 9000) % 1300000;
        chart.setHeating(load);
        chart.onTimer();
    }
}
BENCHMARK(ChartTick)->Arg(300)->Arg(600);

void barPosition(benchmark::State& state) {
    CXProgressCtrl bar;
    bar.resize(int(state.range(0)), 16);
    bar.SetRange(500);
    bar.SetMarks(380, 100);
    int position = 0;
    for (auto _ : state) {
        // Positions run from 0 to 519, crossing both marks and passing the range of 500; no two
        // successive ones are equal.
        position = (position + 7) % 520;
        bar.SetPos(position);
    }
}
BENCHMARK(barPosition)->Arg(150)->Arg(300);

} // namespace

// The platform is set before QApplication reads it, and the final 0 keeps a value already in the
// environment.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
