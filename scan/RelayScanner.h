#pragma once

#include "FoundRelay.h"
#include "RelayCatalog.h"
#include "ScanLink.h"
#include "ScanPlan.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

// Searches a line step by step along a ScanPlan: one read of the version register a step, and for what
// answers a few reads more to tell the model. A step whose reply was spoilt by noise (a late reply of the
// step before, a collision) is tried once more. An address that answered is not tried at other speeds. Runs
// on the caller's thread until the plan is done, the first relay is found (`firstOnly`), the port is lost or
// stop() is called from any thread.
class RelayScanner {
public:
    struct Progress {
        std::size_t done = 0;
        std::size_t total = 0;
        ScanPlan::Step step;
    };
    enum class End { completed, stopped, portLost };

    RelayScanner(ScanLink& link, const RelayCatalog& catalog) : link_(link), catalog_(catalog) {}

    // `progress` before each step, `found` for each relay, both on the caller's thread.
    End run(const std::vector<ScanPlan::Step>& plan, std::chrono::milliseconds budget, bool firstOnly,
            const std::function<void(const Progress&)>& progress,
            const std::function<void(const FoundRelay&)>& found);
    // Any thread, also a signal handler: ends the search within one wait step.
    void stop();

private:
    ScanLink& link_;
    const RelayCatalog& catalog_;
    std::atomic<bool> stopped_ = false;

    ScanLink::Answer probe(int address, std::chrono::milliseconds budget);
    FoundRelay identify(const ScanPlan::Step& step, const ScanLink::Answer& answer,
                        std::chrono::milliseconds budget);
};
