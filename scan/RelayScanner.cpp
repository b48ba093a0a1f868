/*
 * Walks the plan and reports the addresses that reply. run opens the port when the speed changes,
 * has probe read the version register and hands a reply to identify, which may read more registers
 * for the catalog. stop just raises a flag and aborts the link; the search itself returns on the
 * thread that called run.
 */
#include "RelayScanner.h"

#include <set>

void RelayScanner::stop() {
    // Raised before the abort, so that a read cut short as portLost already finds the flag set and
    // run reports stopped.
    stopped_ = true;
    link_.abort();
}

ScanLink::Answer RelayScanner::probe(int address, std::chrono::milliseconds budget) {
    ScanLink::Answer answer = link_.read(address, catalog_.versionRegister(), budget);
    if (answer.outcome == ScanLink::Outcome::noise)
        answer = link_.read(address, catalog_.versionRegister(), budget);
    return answer;
}

FoundRelay RelayScanner::identify(const ScanPlan::Step& step, const ScanLink::Answer& answer,
                                  std::chrono::milliseconds budget) {
    FoundRelay relay{step.address, step.baud, {}, {}};
    // An exception proves that a device is there but carries no version, so firmware and models
    // stay empty.
    if (answer.outcome != ScanLink::Outcome::value)
        return relay;
    relay.firmware = answer.value;
    relay.models =
        catalog_
            .identify(answer.value,
                      [&](int reg) {
                          return link_.read(step.address, reg, budget).outcome == ScanLink::Outcome::value;
                      })
            .models;
    return relay;
}

RelayScanner::End RelayScanner::run(const std::vector<ScanPlan::Step>& plan, std::chrono::milliseconds budget,
                                    bool firstOnly, const std::function<void(const Progress&)>& progress,
                                    const std::function<void(const FoundRelay&)>& found) {
    // 0 differs from the speeds of a plan, so the first step opens the port even if the caller has
    // it open.
    std::uint32_t openBaud = 0;
    std::set<int>
        answered; // one device answers at one speed only; a relay that seems to answer at several is one
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (stopped_)
            return End::stopped;
        const ScanPlan::Step& step = plan[i];
        progress({i, plan.size(), step});
        // Comes before the speed check, so a skipped step never reopens the port; its progress has
        // already been counted.
        if (answered.count(step.address))
            continue;
        if (step.baud != openBaud) {
            if (!link_.open(step.baud))
                return stopped_ ? End::stopped : End::portLost;
            openBaud = step.baud;
        }
        const ScanLink::Answer answer = probe(step.address, budget);
        if (answer.outcome == ScanLink::Outcome::portLost)
            return stopped_ ? End::stopped : End::portLost;
        if (answer.outcome != ScanLink::Outcome::value && answer.outcome != ScanLink::Outcome::exception)
            continue;
        answered.insert(step.address);
        found(identify(step, answer, budget));
        if (firstOnly)
            return End::completed;
    }
    // The closing call has done equal to total and an empty step, whose address is 0.
    progress({plan.size(), plan.size(), {}});
    return End::completed;
}
