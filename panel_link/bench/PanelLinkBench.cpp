// Ten-register reads (the panel's measurement block) against a libmodbus RTU slave on a pseudo-terminal:
// through VKP417DLL's dll_Function03_mult, and through libmodbus's own master for comparison.
#include "ReadBenchSupport.h"
#include "VKP417DLL.h"

namespace {

const readbench::Block kMeasurements{1, 100, 10};

// The line and the slave are built outside the timed loop. The slave is declared after the line it
// uses, so it is destroyed first.
void panelLinkReadTen(benchmark::State& state) {
    VirtualSerialLine line;
    ModbusPeerSlave slave(line, kMeasurements.slaveAddress);
    kMeasurements.fill(slave);
    dll_SetTimeOuts(1000, 1000);
    // Speed position 1 is 19200 bit/s, parity position 2 is none and stop position 0 is one stop
    // bit.
    if (dll_comOpen(line.portName().c_str(), 1, 0, 2, 0) != 1) {
        state.SkipWithError("cannot open the port");
        return;
    }
    std::int32_t values[15];
    for (auto _ : state) {
        // Reset for each read because the call overwrites it with the number of registers read.
        std::int32_t count = kMeasurements.count;
        if (dll_Function03_mult(kMeasurements.slaveAddress, kMeasurements.firstRegister, &count, values, 15, 3) != 1 ||
            count != kMeasurements.count || values[count - 1] != kMeasurements.lastValue()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    // The break above leads here, so the port is closed after a failed read as well.
    dll_comClose();
    state.SetItemsProcessed(state.iterations());
}

void libmodbusReadTen(benchmark::State& state) { readbench::libmodbusReads(state, kMeasurements); }

// Wall-clock time again, since the reads wait on the line.
BENCHMARK(panelLinkReadTen)->UseRealTime()->MinTime(2.0);
BENCHMARK(libmodbusReadTen)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return readbench::runComparison(argc, argv, "panelLinkReadTen", "libmodbusReadTen",
                                    "ten-register reads, VKP417DLL vs libmodbus,");
}
