// Single-register reads against a libmodbus RTU slave on a pseudo-terminal: through tarvesk_io's
// ReadSInt, and through libmodbus's own master (modbus_read_registers) for comparison.
#include "ReadBenchSupport.h"
#include "tarvesk_io.h"

namespace {

// Both benchmarks read this same block, so their times can be compared.
const readbench::Block kVersionRegister{1, 203, 1};

void tarveskIoReadSInt(benchmark::State& state) {
    VirtualSerialLine line;
    ModbusPeerSlave slave(line, kVersionRegister.slaveAddress);
    kVersionRegister.fill(slave);
    SetupTimeoutRW(1000, 1000);
    // Speed code 7 is 115200 baud; the last two zeros mean no parity and one stop bit.
    if (OpenPort(line.portName().c_str(), 7, 8, 0, 0) != 0) {
        state.SkipWithError("cannot open the port");
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        // The value is checked along with the result code, so a wrong answer ends the run instead
        // of being timed as a good read.
        if (ReadSInt(kVersionRegister.slaveAddress, kVersionRegister.firstRegister, &value) != 0 ||
            value != kVersionRegister.lastValue()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    // The library has one port per process, and the benchmark may be run several times, each time
    // on a new line.
    ClosePort();
    state.SetItemsProcessed(state.iterations());
}

void libmodbusReadRegisters(benchmark::State& state) { readbench::libmodbusReads(state, kVersionRegister); }

// Waiting for the slave uses little CPU time, so the iterations are measured by the wall clock.
BENCHMARK(tarveskIoReadSInt)->UseRealTime()->MinTime(2.0);
BENCHMARK(libmodbusReadRegisters)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return readbench::runComparison(argc, argv, "tarveskIoReadSInt", "libmodbusReadRegisters",
                                    "single-register reads, tarvesk_io vs libmodbus,");
}
