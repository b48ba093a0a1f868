// The live link's speed against the relay simulator: one ordinary poll cycle on a 19200 bit/s line that the
// simulator paces both ways, beside the wire time of its frames, and the CPU that a connected panel's link
// and updates cost with default settings (without a window; scripts/bench-panel-cpu.sh measures the panel
// itself under an X server).
#include "live/LockedLink.h"
#include "session/PanelSession.h"
#include "RecordingView.h"
#include "ScriptedMessageBoxes.h"
#include "SimulatorProcess.h"
#include "VKP417DLL.h"
#include "WireComparison.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One traced request: when its attempt ended, its start register and the bytes on the wire both ways.
struct Attempt {
    Clock::time_point end;
    int reg;
    int bytes;
};

std::mutex traceLock; // guards attempts
std::vector<Attempt> attempts;

void trace(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t*, std::int32_t replyLength,
           std::int32_t) {
    const std::lock_guard lock(traceLock);
    attempts.push_back({Clock::now(), request[2] << 8 | request[3], requestLength + replyLength});
}

struct Connected {
    PanelSettings settings = PanelSettings::defaults();
    RecordingView view;
    ScriptedMessageBoxes boxes;
    SimulatorProcess relay;
    std::optional<PanelSession> session;

    Connected(const QStringList& relayArgs, int speedIndex, std::uint32_t pollInterval) : relay(relayArgs) {
        PanelSettings::setText(settings.wComPort, relay.link());
        settings.nSpeed = speedIndex;
        settings.nPollInterval = pollInterval;
        session.emplace(settings, view, boxes, [] { return std::optional<QString>(); });
        LockedLink(session->state()).setTraceHook(&trace);
        session->connect();
    }
    ~Connected() {
        session.reset();
        dll_SetTraceHook(nullptr);
    }
};

// The first ordinary cycle (requests 100, 110, 120, 141 between two cycle starts) traced from `from` on:
// its duration from the previous request's end and its least time on the line at `baud`: the frames both
// ways and the relay's silence before each of its four replies.
struct Cycle {
    double took, wire;
};
std::optional<Cycle> ordinaryCycle(std::size_t from, double baud) {
    const std::lock_guard lock(traceLock);
    for (std::size_t i = std::max<std::size_t>(from, 1); i + 4 < attempts.size(); ++i) {
        const bool ordinary = attempts[i].reg == 100 && attempts[i + 1].reg == 110 && attempts[i + 2].reg == 120 &&
                              attempts[i + 3].reg == 141 && attempts[i + 4].reg == 100;
        if (!ordinary)
            continue;
        const std::chrono::duration<double> took = attempts[i + 3].end - attempts[i - 1].end;
        int bytes = 0;
        for (int k = 0; k < 4; ++k)
            bytes += attempts[i + k].bytes;
        return Cycle{took.count(), bytes * 11.0 / baud + 4 * WireComparison::replySilenceSeconds(baud)};
    }
    return std::nullopt;
}

void BM_PollCycleAt19200(benchmark::State& state) {
    Connected panel({"--line-speed", "19200"}, 1, 0);
    double cycles = 0, wire = 0;
    for (auto _ : state) {
        std::size_t from = 0;
        {
            const std::lock_guard lock(traceLock);
            from = attempts.size();
        }
        std::optional<Cycle> cycle;
        while (!(cycle = ordinaryCycle(from, 19200.0)))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.SetIterationTime(cycle->took);
        cycles += cycle->took;
        wire += cycle->wire;
    }
    state.counters["wire_ms"] = benchmark::Counter(wire * 1000.0 / static_cast<double>(state.iterations()));
    state.counters["cycle_over_wire"] = benchmark::Counter(cycles / wire);
    const std::lock_guard lock(traceLock);
    attempts.clear();
}
BENCHMARK(BM_PollCycleAt19200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A connected panel with the stored defaults (9600 bit/s, 1 ms poll interval), the GUI thread applying
// the updates as the window would: the CPU of the whole panel process per second of connection.
void BM_ConnectedPanelCpu(benchmark::State& state) {
    Connected panel({"--line-speed", "auto"}, 0, 1);
    double share = 0;
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = Clock::now();
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        const std::chrono::duration<double> wall = Clock::now() - wallBefore;
        share = (cpuSeconds() - cpuBefore) / wall.count();
        state.SetIterationTime(wall.count());
    }
    state.counters["cpu_percent_of_a_core"] = benchmark::Counter(share * 100.0);
    const std::lock_guard lock(traceLock);
    attempts.clear();
}
BENCHMARK(BM_ConnectedPanelCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    WireComparison reporter("one poll cycle at 19200 bit/s", 1.05);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
