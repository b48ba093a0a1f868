#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The order in which a search tries addresses and speeds, so that the usual case answers at once: the
// stored address at the stored speed first, then address 1 at every speed, then the rest of the range
// speed by speed (one reopening of the port a speed). No step comes twice.
class ScanPlan {
public:
    struct Step {
        std::uint32_t baud = 0;
        int address = 0;
        bool operator==(const Step&) const = default;
    };

    // Every speed the relays have, the common ones first.
    static const std::vector<std::uint32_t>& relaySpeeds();

    // The speeds to search on `port`: behind a gateway (rtu+tcp://, tcp://) the gateway sets the line's speed,
    // so only the first of `speeds`.
    static std::vector<std::uint32_t> speedsFor(const std::string& port, const std::vector<std::uint32_t>& speeds);

    // Addresses `from` to `to` (within 1-247) at `speeds` in that order; `first` leads when it lies within.
    static std::vector<Step> make(const std::vector<std::uint32_t>& speeds, int from, int to,
                                  std::optional<Step> first = {});
};
