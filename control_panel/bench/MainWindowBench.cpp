// The GUI thread's cost of showing one full poll cycle in the main window: a reading of groups A, B and C
// (28 values with their bars, temperatures, heating, power, lamps, speed, one new alarm row, the bar scales)
// that differs from the one shown before in every value, shown by the presenter on the real widgets, as
// the polling thread's readings reach the window.
#include "app/CCPL_VKP417Dlg.h"
#include "session/ReadingPresenter.h"
#include "ScriptedMessageBoxes.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

RelayReadingPtr cycleReading(int n) {
    RelayReading reading;
    reading.firmware = 30;
    reading.link = RelayReading::Link::Working;
    reading.answered = true;
    for (int element = 0; element < 28; ++element)
        reading.values[std::size_t(element)] = 100 + element + n % 50;
    reading.values[28] = 20 + n % 7;
    reading.values[29] = 30 + n % 5;
    reading.values[30] = n % 100;
    reading.heating = static_cast<std::uint32_t>(11000 * (n % 100));
    reading.delivered.set();
    reading.power = MeasureDecoding::power({100 + n % 9, 110, 120}, {220, 221, 222}, {800, 850, 900});
    reading.powerComputations = static_cast<std::uint64_t>(n);
    const bool on = n % 2 == 0;
    reading.stateWord = on ? 0x5F : 0;
    reading.alarmLamp = on;
    reading.alarms = {{0, QStringLiteral("12.3 А"), 12.3, QDateTime::currentDateTime(), static_cast<std::uint64_t>(n)}};
    reading.scales.currentScale = 20 + n % 2;
    reading.scales.averagingTime = n % 60;
    return std::make_shared<const RelayReading>(std::move(reading));
}

void BM_ShowOnePollCycle(benchmark::State& state) {
    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    CCPL_VKP417Dlg window(settings, boxes);
    window.show();
    QCoreApplication::processEvents();
    ReadingPresenter presenter(window.view());
    int n = 0;
    presenter.present(cycleReading(n));
    for (auto _ : state) {
        const RelayReadingPtr reading = cycleReading(++n);
        const auto start = std::chrono::steady_clock::now();
        presenter.present(reading);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_ShowOnePollCycle)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The window starts the archive writer: keep its folder and the stored choices out of the real home.
    QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
