#pragma once

#include "LineOutput.h"
#include "PacedInput.h"
#include "PtyEndpoint.h"
#include "RelayLine.h"
#include "TcpEndpoint.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <time.h>
#include <vector>

// Runs the relays of the line on its pseudo-terminal, its network gateways and standard input until a signal or the
// command quit. The relay's reply goes where the request it answers came from.
// The end of standard input only stops reading it: a simulator started in the background keeps serving.
// Answers and the request log go out through LineOutput, so an unread output never holds up the line.
class SimulatorRunner {
public:
    // `lineSpeed`: none = no pacing, 0 = the speed the client set, otherwise that speed. `log`: where the
    // request log goes; null puts it among the answers.
    SimulatorRunner(RelayLine& simulator, PtyEndpoint& pty, std::optional<std::uint32_t> lineSpeed,
                    LineOutput& answers, LineOutput* log = nullptr)
        : simulator_(simulator), pty_(pty), lineSpeed_(lineSpeed), answers_(answers),
          log_(log ? *log : answers) {}

    // Serves the relay on `gateway` too; its port name is announced after the pseudo-terminal's link.
    void addGateway(TcpEndpoint& gateway) { gateways_.push_back(&gateway); }
    // The pseudo-terminal's adapter echoes every byte the client sends, as it goes out on the line.
    void echoRequests() { echoing_ = true; }

    // Blocks SIGINT, SIGTERM and SIGHUP so that run() receives them as events; call first thing in main.
    static void holdExitSignals();
    // Returns the exit status.
    int run();

private:
    RelayLine& simulator_;
    PtyEndpoint& pty_;
    std::optional<std::uint32_t> lineSpeed_;
    LineOutput& answers_;
    LineOutput& log_;
    std::string input_;
    bool inputOpen_ = true;
    std::vector<TcpEndpoint*> gateways_;
    TcpEndpoint* replyTo_ = nullptr; // none: the pseudo-terminal
    bool echoing_ = false;
    PacedInput echo_; // the client's bytes on their way back to it through an echoing adapter
    Simulator::Clock::time_point lastRead_{};

    std::uint32_t pacingSpeed() const;
    bool newRequest(Simulator::Clock::time_point now) const;
    void readLine();
    void readInput();
    void writeEcho(Simulator::Clock::time_point now);
    void writeDue();
    void writeLog();
    void serveGateways(std::span<const pollfd> fds);
    timespec pollTimeout() const;
};
