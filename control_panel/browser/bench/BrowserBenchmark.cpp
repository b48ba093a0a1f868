// The archive browser's drawing costs on a full day (86 400 records of the simulated relay, scenario
// "alarms", polled by the panel's cycle, two link breaks): load + scales + every layer, one cursor move, one
// zoom step, one scroll step.
// bench_browser [--benchmark flags] [DAY.db]: without a file the day is made first (a few seconds).

#include "archive/ArchiveFolder.h"
#include "archive/ArchiveFormat.h"
#include "browser/CGraphMix.h"
#include "browser/GraphScales.h"
#include "SimulatedDay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Set by main() before the benchmarks run; each LoadedGraph reads its records from this file.
QString dayFile;
constexpr GraphScales::Selection kSelection = {0, 1, 17, 28, 30};

// The graph is given a pointer to `records` of the same object, so a LoadedGraph has to stay where
// it was built.
struct LoadedGraph {
    std::vector<_tagSTRUCT_DATA> records;
    CGraphMix graph;

    LoadedGraph() {
        graph.resize(700, 330);
        graph.show();
        load();
    }
    void load() {
        records = ArchiveFolder::load(dayFile).records;
        const GraphScales::Result scales = GraphScales::compute(records, kSelection);
        for (int k = 0; k < CGraphMix::kGraphCount; ++k) {
            GraphScale scale;
            scale.measurement = kSelection[size_t(k)];
            scale.max = scales[size_t(k)].max;
            scale.min = scales[size_t(k)].min;
            scale.divisor = scales[size_t(k)].divisor;
            // Greys from 0x303030 in equal steps; the fifth is 0xF0F0F0, so no step carries into
            // the next colour byte.
            scale.colour = ColorRef(0x303030 * (k + 1));
            graph.setScale(k, scale);
        }
        graph.setRecords(&records);
        graph.recompute();
    }
};

// The constructor has already loaded once outside the timed loop, so an iteration measures a
// repeated load into an existing widget.
void loadScalesAndLayers(benchmark::State& state) {
    LoadedGraph view;
    for (auto _ : state)
        view.load();
    state.counters["records"] = double(view.records.size());
}

void cursorMove(benchmark::State& state) {
    LoadedGraph view;
    view.graph.setTool(CGraphMix::informationCursor);
    int x = 30;
    for (auto _ : state) {
        // The cursor runs from 30 in steps of 7 and starts again once it has reached 681, so
        // successive frames differ.
        x = x >= 680 ? 30 : x + 7;
        view.graph.moveCursor({x, 150});
        benchmark::DoNotOptimize(view.graph.frame());
    }
}

void zoomStep(benchmark::State& state) {
    LoadedGraph view;
    // Zooming in and out by turns keeps the window from drifting to a zoom limit, however many
    // iterations are run.
    bool in = true;
    for (auto _ : state) {
        if (in)
            view.graph.zoomInAt({350, 150});
        else
            view.graph.zoomOutAt({350, 150});
        in = !in;
        benchmark::DoNotOptimize(view.graph.frame());
    }
}

void scrollStep(benchmark::State& state) {
    LoadedGraph view;
    // A window over the whole day has no room to scroll, so a part of it is selected first; going
    // right and left by turns then keeps it there.
    view.graph.zoomToColumns(200, 300);
    bool right = true;
    for (auto _ : state) {
        right ? view.graph.scrollRight() : view.graph.scrollLeft();
        right = !right;
        benchmark::DoNotOptimize(view.graph.frame());
    }
}

BENCHMARK(loadScalesAndLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(cursorMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(zoomStep)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which chooses its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes its own flags out of argv, so what is left in argv[1] is the day file.
    benchmark::Initialize(&argc, argv);
    // Lives until main() returns, so the generated file is still there while the benchmarks read
    // it.
    QTemporaryDir folder;
    if (argc > 1) {
        dayFile = QString::fromLocal8Bit(argv[1]);
    } else {
        SimulatedDayPlan plan;
        plan.pluginDir = (app.applicationDirPath() + QStringLiteral("/plugins")).toStdString();
        const std::vector<_tagSTRUCT_DATA> records = SimulatedDay::record(plan);
        if (records.empty()) {
            std::fprintf(stderr, "bench_browser: the simulated relay could not be polled\n");
            return 1;
        }
        QByteArray bytes = ArchiveFormat::header({1, 1, 2024});
        for (const _tagSTRUCT_DATA& record : records)
            bytes += ArchiveFormat::record(record);
        // The name carries the same day as the header above, 1 January 2024.
        dayFile = folder.filePath(QStringLiteral("01012024.db"));
        // `out` closes at the end of this block, which flushes the file before the first benchmark
        // opens it.
        QFile out(dayFile);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
