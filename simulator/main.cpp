// vkp417-sim: a ВКП-417 relay on a pseudo-terminal.
#include "LineOutput.h"
#include "PtyEndpoint.h"
#include "SettingsTable.h"
#include "RelayLine.h"
#include "SimulatorOptions.h"
#include "SimulatorRunner.h"
#include "SimulatorStrings.h"
#include "TcpEndpoint.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

// The order is options, relays, pseudo-terminal, log file, runner, gateways. A bad option ends
// with status 2, a later step that reports an error with status 1. What the runner is given lives
// in this function's locals, so it has to stay here until run() returns.
int main(int argc, char** argv) {
    SimulatorRunner::holdExitSignals();
    SimulatorOptions options;
    std::string error;
    if (!options.parse({argv + 1, argv + argc}, error)) {
        std::fprintf(stderr, "vkp417-sim: %s\n\n%s", error.c_str(), SimulatorText::usage);
        return 2;
    }
    if (options.help) {
        std::fputs(SimulatorText::usage, stdout);
        std::fputs("\n", stdout);
        std::fputs(SimulatorText::commandHelp, stdout);
        return 0;
    }
    // /proc/self/exe points at the running binary, so the default plugins directory is the one
    // beside it, whatever the working directory is.
    std::string pluginDir = options.pluginDir.empty()
                                ? (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "plugins").string()
                                : options.pluginDir;
    PtyEndpoint pty;
    // The process id keeps the default names of two running simulators apart: process 4321 gets
    // the model name followed by "-4321".
    std::string link = options.linkName.empty() ? options.model + "-" + std::to_string(::getpid()) : options.linkName;
    // Without a given seed the clock's count is used, cut to 32 bits. With seed 7 the first relay
    // gets 7 and the second 8, because relays.size() is read before the new relay is added.
    auto seed = options.seed.value_or(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::vector<std::unique_ptr<Simulator>> relays;
    for (const SimulatorOptions::Relay& relay : options.lineRelays()) {
        SettingsTable table;
        if (!table.load(pluginDir, relay.model, relay.firmware, error)) {
            std::fprintf(stderr, "vkp417-sim: %s\n", error.c_str());
            return 1;
        }
        // Each relay its own randomness, the same for the same seed.
        auto model = std::make_unique<RelayModel>(table, relay.liftMotor(), seed + static_cast<std::uint32_t>(relays.size()),
                                                  options.scenario);
        relays.push_back(std::make_unique<Simulator>(std::move(model), static_cast<std::uint8_t>(relay.address),
                                                     relay.liftMotor(), Simulator::Clock::now()));
        relays.back()->setLogging(!options.log.empty());
    }
    if (!pty.open(error) || !pty.publish(link, error)) {
        std::fprintf(stderr, "vkp417-sim: %s\n", error.c_str());
        return 1;
    }
    // Stays null without a log and for "-", and the runner is handed that null pointer; the
    // relays' logging is switched on for "-" all the same.
    std::unique_ptr<LineOutput> logFile;
    if (!options.log.empty() && options.log != "-") {
        int fd = ::open(options.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::fprintf(stderr, "vkp417-sim: %s: %s\n", options.log.c_str(), std::strerror(errno));
            return 1;
        }
        logFile = std::make_unique<LineOutput>(fd, true);
    }
    RelayLine line(std::move(relays), options.speed);
    LineOutput answers(STDOUT_FILENO, false);
    SimulatorRunner runner(line, pty, options.lineSpeed, answers, logFile.get());
    if (options.echo)
        runner.echoRequests();
    TcpEndpoint rtuGateway(GatewayAddress::Framing::Rtu);
    TcpEndpoint modbusTcpGateway(GatewayAddress::Framing::ModbusTcp);
    for (auto [port, gateway] :
         {std::pair{options.tcpPort, &rtuGateway}, {options.modbusTcpPort, &modbusTcpGateway}}) {
        // This tests whether the option was given, not its number, so port 0 still gets a
        // listener.
        if (!port)
            continue;
        if (!gateway->listen(*port, error)) {
            std::fprintf(stderr, "vkp417-sim: %s\n", error.c_str());
            return 1;
        }
        runner.addGateway(*gateway);
    }
    return runner.run();
}
