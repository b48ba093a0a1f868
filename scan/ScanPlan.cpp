/*
 * Builds the list of steps a search follows. make adds steps in three passes of falling likelihood
 * through one helper, which drops those out of range or already present, so the passes may overlap
 * freely.
 */
#include "ScanPlan.h"

#include <algorithm>

namespace {

constexpr int kUsualAddress = 1;

} // namespace

const std::vector<std::uint32_t>& ScanPlan::relaySpeeds() {
    static const std::vector<std::uint32_t> speeds = {9600, 19200, 4800, 2400};
    return speeds;
}

std::vector<std::uint32_t> ScanPlan::speedsFor(const std::string& port, const std::vector<std::uint32_t>& speeds) {
    // Any "://" counts as a gateway; the empty check protects front() below.
    if (port.find("://") == std::string::npos || speeds.empty())
        return speeds;
    return {speeds.front()};
}

std::vector<ScanPlan::Step> ScanPlan::make(const std::vector<std::uint32_t>& speeds, int from, int to,
                                           std::optional<Step> first) {
    std::vector<Step> steps;
    auto add = [&steps, from, to](Step step) {
        if (step.address >= from && step.address <= to &&
            std::find(steps.begin(), steps.end(), step) == steps.end())
            steps.push_back(step);
    };
    if (first && std::find(speeds.begin(), speeds.end(), first->baud) != speeds.end())
        add(*first);
    for (std::uint32_t baud : speeds)
        add({baud, kUsualAddress});
    // For 9600 and 19200 over 1-3 the plan is 9600/1, 19200/1, 9600/2, 9600/3, 19200/2, 19200/3.
    for (std::uint32_t baud : speeds)
        for (int address = from; address <= to; ++address)
            add({baud, address});
    return steps;
}
