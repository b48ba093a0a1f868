// Reads through both kinds of network gateway on loopback, each against a server of libmodbus's own: its
// Modbus TCP server for "tcp://", its RTU slave behind a transparent serial server for "rtu+tcp://". Both link
// libraries (VKP417DLL's ten-register read, tarvesk_io's ReadSInt) beside libmodbus's own master reading the
// same registers from the same server: its Modbus TCP master, and its RTU master on a connection to the serial
// server. The repetitions run in random order; each comparison is printed with its ratio at the end.
#include "ModbusTcpPeerServer.h"
#include "ReadBenchSupport.h"
#include "RtuOverTcpPeerServer.h"
#include "VKP417DLL.h"
#include "tarvesk_io.h"

#include <modbus.h>

#include <string>

namespace {

// Both blocks share the address and the first register and differ only in the count, so the ten
// registers that filled() sets also cover the one-register reads.
const readbench::Block kMeasurements{1, 100, 10};
const readbench::Block kOneRegister{1, 100, 1};
constexpr int kRepetitions = 12;
// With twelve repetitions this gives each benchmark about 12 x 0.25 = 3 seconds of measured time.
constexpr double kSecondsARepetition = 0.25;

enum class Gateway { modbusTcp, rtuOverTcp };

// Keeps one server per server type for the whole process, created on first use. Every use of a
// server in this file goes through here, so the registers hold their values before a client can
// connect, and the library and libmodbus read from the same instance.
template <class Server> Server& filled() {
    static Server server;
    // The initialiser of a function-local static runs once per template instance, so later calls
    // return the server without writing its registers again.
    static const bool once = [] {
        for (int i = 0; i < kMeasurements.count; ++i)
            server.setRegister(kMeasurements.firstRegister + i, readbench::Block::valueAt(i));
        return true;
    }();
    (void)once;
    return server;
}

std::u16string portName(Gateway gateway) {
    return gateway == Gateway::modbusTcp ? filled<ModbusTcpPeerServer>().portName()
                                         : filled<RtuOverTcpPeerServer>().portName();
}

// Runs `read` (true when it read the block) for every iteration; a failed read ends the benchmark.
template <class Read> void readEach(benchmark::State& state, Read read) {
    // SkipWithError does not leave a range-based loop by itself, so the break is needed to stop
    // the remaining iterations.
    for (auto _ : state) {
        if (!read()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    // An item is one whole block read, not one register, so a ten-register read counts as one.
    state.SetItemsProcessed(state.iterations());
}

// Opens the port once outside the timed loop, so the connection set-up is not measured. The export
// returns 1 on success.
void panelLinkReadTen(benchmark::State& state, Gateway gateway) {
    dll_SetTimeOuts(1000, 1000);
    if (dll_comOpen(portName(gateway).c_str(), 0, 0, 2, 0) != 1) {
        state.SkipWithError("cannot connect to the server");
        return;
    }
    // The array is larger than the block; its capacity of 15 is passed to the call separately from
    // the count of 10.
    std::int32_t values[15];
    readEach(state, [&] {
        // The count goes in as the number wanted and comes back as the number read, or as a result
        // code after a failure, so it is set afresh for every read. Checking it together with the
        // last value keeps a short or wrong reply from passing as a fast one.
        std::int32_t count = kMeasurements.count;
        return dll_Function03_mult(kMeasurements.slaveAddress, kMeasurements.firstRegister, &count, values, 15, 3) ==
                   1 &&
               count == kMeasurements.count && values[count - 1] == kMeasurements.lastValue();
    });
    // Reached after a failed read too, because readEach breaks out of its loop and returns
    // normally.
    dll_comClose();
}

// This library reports success as 0, the opposite of the 1 that panelLinkReadTen checks for.
void deviceIoReadOne(benchmark::State& state, Gateway gateway) {
    SetupTimeoutRW(1000, 1000);
    if (OpenPort(portName(gateway).c_str(), 7, 8, 0, 0) != 0) {
        state.SkipWithError("cannot connect to the server");
        return;
    }
    readEach(state, [&] {
        // Starts at zero each time, so a value left from the previous iteration cannot satisfy the
        // comparison.
        std::int32_t value = 0;
        return ReadSInt(kOneRegister.slaveAddress, kOneRegister.firstRegister, &value) == 0 &&
               value == kOneRegister.lastValue();
    });
    ClosePort();
}

// Returns a connected master that the caller must hand to closeLibmodbusMaster with the same
// gateway, or nullptr when the TCP connection cannot be made.
modbus_t* libmodbusMaster(Gateway gateway, int slaveAddress) {
    if (gateway == Gateway::rtuOverTcp)
        return filled<RtuOverTcpPeerServer>().rtuMaster(slaveAddress);
    modbus_t* master = modbus_new_tcp("127.0.0.1", filled<ModbusTcpPeerServer>().port());
    // The null test comes first, so neither call gets a null context. When setting the address or
    // connecting fails, the context is freed here and the caller has nothing to release.
    if (master && (modbus_set_slave(master, slaveAddress) != 0 || modbus_connect(master) != 0)) {
        modbus_free(master);
        return nullptr;
    }
    return master;
}

// The two kinds of master are created differently, so each has its own way to be released: the RTU
// one goes back through the server class that made it.
void closeLibmodbusMaster(Gateway gateway, modbus_t* master) {
    if (gateway == Gateway::rtuOverTcp) {
        RtuOverTcpPeerServer::freeRtuMaster(master);
        return;
    }
    modbus_close(master);
    modbus_free(master);
}

void libmodbusRead(benchmark::State& state, Gateway gateway, const readbench::Block& block) {
    modbus_t* master = libmodbusMaster(gateway, block.slaveAddress);
    if (!master) {
        state.SkipWithError("cannot connect to the server");
        return;
    }
    // One second and no microseconds, the same 1000 ms reply budget that panelLinkReadTen sets.
    modbus_set_response_timeout(master, 1, 0);
    // Room for the larger of the two blocks; a block of more than ten registers would overrun it.
    std::uint16_t values[10];
    readEach(state, [&] {
        return modbus_read_registers(master, block.firstRegister, block.count, values) == block.count &&
               values[block.count - 1] == block.lastValue();
    });
    closeLibmodbusMaster(gateway, master);
}

// Separate functions give each block size its own benchmark name, which main uses to pair the
// results.
void libmodbusReadTen(benchmark::State& state, Gateway gateway) { libmodbusRead(state, gateway, kMeasurements); }
void libmodbusReadOne(benchmark::State& state, Gateway gateway) { libmodbusRead(state, gateway, kOneRegister); }

// The second argument serves both as the case name and as the enumerator, so
// GATEWAY_BENCHMARK(panelLinkReadTen, modbusTcp) registers a name starting with
// "panelLinkReadTen/modbusTcp". Wall-clock time is used because a read mostly waits for the
// server, which CPU time would not show.
#define GATEWAY_BENCHMARK(function, gateway)                                                                           \
    BENCHMARK_CAPTURE(function, gateway, Gateway::gateway)                                                             \
        ->UseRealTime()                                                                                                \
        ->MinTime(kSecondsARepetition)                                                                                 \
        ->Repetitions(kRepetitions)                                                                                    \
        ->ReportAggregatesOnly(true)

GATEWAY_BENCHMARK(panelLinkReadTen, modbusTcp);
GATEWAY_BENCHMARK(libmodbusReadTen, modbusTcp);
GATEWAY_BENCHMARK(deviceIoReadOne, modbusTcp);
GATEWAY_BENCHMARK(libmodbusReadOne, modbusTcp);
GATEWAY_BENCHMARK(panelLinkReadTen, rtuOverTcp);
GATEWAY_BENCHMARK(libmodbusReadTen, rtuOverTcp);
GATEWAY_BENCHMARK(deviceIoReadOne, rtuOverTcp);
GATEWAY_BENCHMARK(libmodbusReadOne, rtuOverTcp);

} // namespace

// Each entry names the library's benchmark, libmodbus's counterpart and the label of the printed
// ratio. The names must stay in step with the functions and cases registered above.
int main(int argc, char** argv) {
    return readbench::runInterleavedComparisons(
        argc, argv,
        {{"panelLinkReadTen/modbusTcp", "libmodbusReadTen/modbusTcp",
          "ten-register reads through tcp:// (libmodbus's Modbus TCP server), VKP417DLL vs libmodbus,"},
         {"deviceIoReadOne/modbusTcp", "libmodbusReadOne/modbusTcp",
          "one-register reads through tcp:// (libmodbus's Modbus TCP server), tarvesk_io vs libmodbus,"},
         {"panelLinkReadTen/rtuOverTcp", "libmodbusReadTen/rtuOverTcp",
          "ten-register reads through rtu+tcp:// (libmodbus's RTU slave), VKP417DLL vs libmodbus,"},
         {"deviceIoReadOne/rtuOverTcp", "libmodbusReadOne/rtuOverTcp",
          "one-register reads through rtu+tcp:// (libmodbus's RTU slave), tarvesk_io vs libmodbus,"}});
}
