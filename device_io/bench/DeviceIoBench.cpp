// Single-register reads against a libmodbus RTU slave on a pseudo-terminal: through tarvesk_io's
// ReadSInt, and through libmodbus's own master (modbus_read_registers) for comparison.
#include "ModbusPeerSlave.h"
#include "VirtualSerialLine.h"
#include "tarvesk_io.h"

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int slaveAddress = 1;
constexpr int reg = 203;

void tarveskIoReadSInt(benchmark::State& state) {
    VirtualSerialLine line;
    ModbusPeerSlave slave(line, slaveAddress);
    slave.setRegister(reg, 26);
    SetupTimeoutRW(1000, 1000);
    if (OpenPort(line.portName().c_str(), 7, 8, 0, 0) != 0) {
        state.SkipWithError("cannot open the port");
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        if (ReadSInt(slaveAddress, reg, &value) != 0 || value != 26) {
            state.SkipWithError("read failed");
            break;
        }
    }
    ClosePort();
    state.SetItemsProcessed(state.iterations());
}

void libmodbusReadRegisters(benchmark::State& state) {
    VirtualSerialLine line;
    ModbusPeerSlave slave(line, slaveAddress);
    slave.setRegister(reg, 26);
    modbus_t* master = modbus_new_rtu(line.devicePath().c_str(), 115200, 'N', 8, 1);
    if (!master || modbus_set_slave(master, slaveAddress) != 0 || modbus_connect(master) != 0) {
        state.SkipWithError("cannot open the libmodbus master");
        modbus_free(master);
        return;
    }
    std::uint16_t value = 0;
    for (auto _ : state) {
        if (modbus_read_registers(master, reg, 1, &value) != 1 || value != 26) {
            state.SkipWithError("read failed");
            break;
        }
    }
    modbus_close(master);
    modbus_free(master);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(tarveskIoReadSInt)->UseRealTime()->MinTime(2.0);
BENCHMARK(libmodbusReadRegisters)->UseRealTime()->MinTime(2.0);

// Keeps the reads per second of each benchmark for the comparison printed at the end.
class RateReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rates;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto found = run.counters.find("items_per_second");
            if (found != run.counters.end() && !run.error_occurred)
                rates[run.run_name.function_name] = found->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.rates["tarveskIoReadSInt"];
    const double theirs = reporter.rates["libmodbusReadRegisters"];
    std::printf("tarvesk_io ReadSInt:            %.0f reads/s\n", ours);
    std::printf("libmodbus modbus_read_registers: %.0f reads/s\n", theirs);
    if (ours > 0 && theirs > 0)
        std::printf("ratio tarvesk_io / libmodbus:    %.2f\n", ours / theirs);
    return 0;
}
