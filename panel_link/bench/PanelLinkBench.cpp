// Ten-register reads (the panel's measurement block) against a libmodbus RTU slave on a pseudo-terminal:
// through VKP417DLL's dll_Function03_mult, and through libmodbus's own master for comparison.
#include "ModbusPeerSlave.h"
#include "VKP417DLL.h"
#include "VirtualSerialLine.h"

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int slaveAddress = 1;
constexpr int firstRegister = 100;
constexpr int registerCount = 10;

void fillMeasurements(ModbusPeerSlave& slave) {
    for (int i = 0; i < registerCount; ++i)
        slave.setRegister(firstRegister + i, static_cast<std::uint16_t>(1000 + i));
}

void panelLinkReadTen(benchmark::State& state) {
    VirtualSerialLine line;
    ModbusPeerSlave slave(line, slaveAddress);
    fillMeasurements(slave);
    dll_SetTimeOuts(1000, 1000);
    if (dll_comOpen(line.portName().c_str(), 1, 0, 2, 0) != 1) {
        state.SkipWithError("cannot open the port");
        return;
    }
    std::int32_t values[15];
    for (auto _ : state) {
        std::int32_t count = registerCount;
        if (dll_Function03_mult(slaveAddress, firstRegister, &count, values, 15, 3) != 1 || count != registerCount ||
            values[9] != 1009) {
            state.SkipWithError("read failed");
            break;
        }
    }
    dll_comClose();
    state.SetItemsProcessed(state.iterations());
}

void libmodbusReadTen(benchmark::State& state) {
    VirtualSerialLine line;
    ModbusPeerSlave slave(line, slaveAddress);
    fillMeasurements(slave);
    modbus_t* master = modbus_new_rtu(line.devicePath().c_str(), 19200, 'N', 8, 1);
    if (!master || modbus_set_slave(master, slaveAddress) != 0 || modbus_connect(master) != 0) {
        state.SkipWithError("cannot open the libmodbus master");
        modbus_free(master);
        return;
    }
    std::uint16_t values[registerCount];
    for (auto _ : state) {
        if (modbus_read_registers(master, firstRegister, registerCount, values) != registerCount || values[9] != 1009) {
            state.SkipWithError("read failed");
            break;
        }
    }
    modbus_close(master);
    modbus_free(master);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(panelLinkReadTen)->UseRealTime()->MinTime(2.0);
BENCHMARK(libmodbusReadTen)->UseRealTime()->MinTime(2.0);

// Keeps each benchmark's reads per second for the comparison printed at the end.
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
    const double ours = reporter.rates["panelLinkReadTen"];
    const double theirs = reporter.rates["libmodbusReadTen"];
    if (ours > 0 && theirs > 0)
        std::printf("ten-register reads per second: VKP417DLL %.0f, libmodbus %.0f, ratio %.2f\n", ours, theirs,
                    ours / theirs);
    return 0;
}
