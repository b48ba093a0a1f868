// Ten-register reads through Modbus TCP on loopback against libmodbus's own server: through VKP417DLL on a
// "tcp://" port, and through libmodbus's own Modbus TCP master on the same server for comparison.
#include "ModbusTcpPeerServer.h"
#include "ReadBenchSupport.h"
#include "VKP417DLL.h"

#include <modbus.h>

namespace {

const readbench::Block kMeasurements{1, 100, 10};

ModbusTcpPeerServer& server() {
    static ModbusTcpPeerServer instance;
    static const bool filled = [] {
        for (int i = 0; i < kMeasurements.count; ++i)
            instance.setRegister(kMeasurements.firstRegister + i, readbench::Block::valueAt(i));
        return true;
    }();
    (void)filled;
    return instance;
}

void panelLinkGatewayReadTen(benchmark::State& state) {
    dll_SetTimeOuts(1000, 1000);
    if (dll_comOpen(server().portName().c_str(), 0, 0, 2, 0) != 1) {
        state.SkipWithError("cannot connect to the server");
        return;
    }
    std::int32_t values[15];
    for (auto _ : state) {
        std::int32_t count = kMeasurements.count;
        if (dll_Function03_mult(kMeasurements.slaveAddress, kMeasurements.firstRegister, &count, values, 15,
                                3) != 1 ||
            count != kMeasurements.count || values[count - 1] != kMeasurements.lastValue()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    dll_comClose();
    state.SetItemsProcessed(state.iterations());
}

void libmodbusGatewayReadTen(benchmark::State& state) {
    modbus_t* master = modbus_new_tcp("127.0.0.1", server().port());
    modbus_set_slave(master, kMeasurements.slaveAddress);
    modbus_set_response_timeout(master, 1, 0);
    if (modbus_connect(master) != 0) {
        state.SkipWithError("cannot connect to the server");
        modbus_free(master);
        return;
    }
    std::uint16_t values[10];
    for (auto _ : state) {
        if (modbus_read_registers(master, kMeasurements.firstRegister, kMeasurements.count, values) !=
                kMeasurements.count ||
            values[kMeasurements.count - 1] != kMeasurements.lastValue()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    modbus_close(master);
    modbus_free(master);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(panelLinkGatewayReadTen)->UseRealTime()->MinTime(2.0);
BENCHMARK(libmodbusGatewayReadTen)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return readbench::runComparison(argc, argv, "panelLinkGatewayReadTen", "libmodbusGatewayReadTen",
                                    "ten-register reads through tcp:// on loopback, VKP417DLL vs libmodbus,");
}
