// "Прочитать все" of the lift relay's newest table against the relay simulator pacing its line both ways at
// 9600 bit/s, beside the wire time of the command's frames: the version read and one read per row, each an
// 8-byte request and a 7-byte reply of 11 bits a character.
#include "DeviceLibraryReader.h"
#include "settings/DeviceLibraryFolder.h"
#include "SimulatorProcess.h"
#include "WireComparison.h"
#include "app/CconfiguratorApp.h"
#include "transfer/DeviceTransfer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

constexpr double kBitsPerSecond = 9600.0;
constexpr int kBitsPerCharacter = 11;
constexpr int kRequestCharacters = 8;
constexpr int kReplyCharacters = 7;

// Counts what a transfer reports; the window's updates are not what is measured here.
class CountingSink : public ITransferSink {
public:
    void clearLog() override {}
    void appendLog(const QString& text) override { errors += text.contains(QStringLiteral("Ошибка")); }
    void setProgress(int) override {}
    void setValue(int, std::int32_t, std::int32_t) override { ++rows; }
    void setDeviceValue(int, std::int32_t) override {}
    void setRowIcon(int, RowIcon) override {}
    void restRowIcon(int) override {}
    void markUnsaved() override {}
    void refreshEditor() override {}
    void tell(const QString&) override { ++errors; }
    bool ask(const QString&) override { ++errors; return false; }
    int rows = 0;
    int errors = 0;
};

DeviceTransfer::Device liftTable() {
    DeviceLibraryReader library;
    library.bind((deviceLibraryFolder() + "/VKP417L.so").toStdString());
    const DeviceLibraryContents& contents = library.contents();
    const DeviceVersion& newest = contents.versions.back();
    return {QString::fromStdU16String(contents.nameLong), contents.versionAddress, newest.number, newest.rows};
}

// Line time of `characters` per read for the version read and every row, with the relay's silence before
// each reply.
double wireMilliseconds(std::size_t rows, int characters) {
    const double perRead =
        characters * kBitsPerCharacter / kBitsPerSecond + WireComparison::replySilenceSeconds(kBitsPerSecond);
    return static_cast<double>(rows + 1) * perRead * 1000.0;
}

void readAllAt9600(benchmark::State& state) {
    SimulatorProcess sim({"--link", "b", "--line-speed", "9600"});
    const DeviceTransfer::Device device = liftTable();
    LinkSettings link;
    link.port = sim.link();
    const ValueArray table(device.rows.size(), _tagSTRUCT_VALUE{0, 0});
    for (auto _ : state) {
        CountingSink sink;
        TransferGate gate;
        DeviceTransfer(device, link, false, sink, gate).run(DeviceTransfer::Command::readAll, table, -1);
        if (sink.errors != 0 || sink.rows != static_cast<int>(device.rows.size())) {
            state.SkipWithError("the read failed");
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(device.rows.size());
    state.counters["wire_ms"] = wireMilliseconds(device.rows.size(), kRequestCharacters + kReplyCharacters);
}

BENCHMARK(readAllAt9600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    WireComparison reporter("read all of the lift table at 9600 bit/s", 1.10);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
