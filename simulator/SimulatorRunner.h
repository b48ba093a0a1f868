#pragma once

#include "LineOutput.h"
#include "PtyEndpoint.h"
#include "RelayLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <time.h>

// Runs the relays of the line on its pseudo-terminal and standard input until a signal or the command quit.
// The end of standard input only stops reading it: a simulator started in the background keeps serving.
// Answers and the request log go out through LineOutput, so an unread output never holds up the line.
class SimulatorRunner {
public:
    // `lineSpeed`: none = no pacing, 0 = the speed the client set, otherwise that speed. `log`: where the
    // request log goes; null puts it among the answers.
    SimulatorRunner(RelayLine& simulator, PtyEndpoint& pty, std::optional<std::uint32_t> lineSpeed,
                    LineOutput& answers, LineOutput* log = nullptr)
        : simulator_(simulator), pty_(pty), lineSpeed_(lineSpeed), answers_(answers), log_(log ? *log : answers) {}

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

    std::uint32_t pacingSpeed() const;
    void readLine();
    void readInput();
    void writeDue();
    void writeLog();
    timespec pollTimeout() const;
};
