// The GUI thread's cost of applying one full poll cycle to the main window: every update of a cycle of
// groups A, B and C (28 values with their bars, temperatures, heating, power, lamps, speed, one new alarm
// row, the bar scales) waits in the queued view, and one flush applies it to the real widgets, as the
// polling thread's updates reach the window. Values change every cycle, so every control really changes.
#include "CCPL_VKP417Dlg.h"
#include "live/MainWindowControls.h"
#include "live/MeasurePresenter.h"
#include "live/QueuedPanelView.h"
#include "ScriptedMessageBoxes.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace MainWindowControl;

void queueCycle(IPanelView& view, int n) {
    for (int element = 0; element < 28; ++element)
        MeasurePresenter::show(view, element, 100 + element + n % 50);
    view.setText(temperature1, QString::asprintf("%d *C", 20 + n % 7));
    view.setText(temperature2, QString::asprintf("%d *C", 30 + n % 5));
    view.setText(heating, QString::asprintf("%d%%", n % 100));
    view.setHeating(static_cast<std::uint32_t>(11000 * (n % 100)));
    view.setPower(MeasureDecoding::power({100 + n % 9, 110, 120}, {220, 221, 222}, {800, 850, 900}));
    const bool on = n % 2 == 0;
    for (int lamp : {motorRelayLamp, functionalRelayLamp, autoRecloseLamp, startCommandLamp, alarmLamp})
        view.setLamp(lamp, on);
    view.setSpeed(on ? MotorSpeed::High : MotorSpeed::Low);
    view.deleteAllAlarmRows();
    view.insertAlarmRow({"1", "максимальный ток фазы", "Ai^", "12.3 А", "12:00:00"});
    for (int bar : {phaseCurrentBar1, phaseCurrentBar2, phaseCurrentBar3}) {
        view.setBarRange(bar, 300 + n % 2);
        view.setBarMarks(bar, 200, 0);
    }
    view.setText(averagingTime, QString::asprintf("%d сек", n % 60));
}

void BM_ApplyOnePollCycle(benchmark::State& state) {
    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    CCPL_VKP417Dlg window(settings, boxes);
    window.show();
    QCoreApplication::processEvents();
    QueuedPanelView queued(window.view());
    int n = 0;
    for (auto _ : state) {
        queueCycle(queued, ++n);
        const auto start = std::chrono::steady_clock::now();
        queued.flush();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    QCoreApplication::processEvents(); // the posted flushes find nothing left
}
BENCHMARK(BM_ApplyOnePollCycle)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
