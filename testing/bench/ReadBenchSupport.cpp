#include "ReadBenchSupport.h"

#include <cstdio>
#include <map>
#include <modbus.h>
#include <vector>

namespace readbench {

void Block::fill(ModbusPeerSlave& slave) const {
    for (int i = 0; i < count; ++i)
        slave.setRegister(firstRegister + i, valueAt(i));
}

void libmodbusReads(benchmark::State& state, const Block& block) {
    VirtualSerialLine line;
    ModbusPeerSlave slave(line, block.slaveAddress);
    block.fill(slave);
    modbus_t* master = modbus_new_rtu(line.devicePath().c_str(), 19200, 'N', 8, 1);
    if (!master || modbus_set_slave(master, block.slaveAddress) != 0 || modbus_connect(master) != 0) {
        state.SkipWithError("cannot open the libmodbus master");
        modbus_free(master);
        return;
    }
    std::vector<std::uint16_t> values(static_cast<std::size_t>(block.count));
    for (auto _ : state) {
        if (modbus_read_registers(master, block.firstRegister, block.count, values.data()) != block.count ||
            values.back() != block.lastValue()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    modbus_close(master);
    modbus_free(master);
    state.SetItemsProcessed(state.iterations());
}

namespace {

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

int runComparison(int argc, char** argv, const std::string& ours, const std::string& theirs, const std::string& what) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double oursRate = reporter.rates[ours];
    const double theirsRate = reporter.rates[theirs];
    if (oursRate > 0 && theirsRate > 0)
        std::printf("%s per second: ours %.0f, libmodbus %.0f, ratio %.2f\n", what.c_str(), oursRate, theirsRate,
                    oursRate / theirsRate);
    return 0;
}

} // namespace readbench
