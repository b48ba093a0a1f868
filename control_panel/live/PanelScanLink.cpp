/*
 * Adapts the panel's link to the line search: open() translates the bit rate into the library's
 * speed index, and read() makes one probe and sorts its result code into an outcome.
 */
#include "live/PanelScanLink.h"

#include "LineIndexes.h"
#include "VKP417DLL.h"

bool PanelScanLink::open(std::uint32_t baud) {
    const std::optional<std::int32_t> index = LineIndexes::speedIndexOf(baud);
    // A rate without an index returns false before the link is touched.
    return index && link_.open(port_.c_str(), *index, line_.dataBits, line_.parity, line_.stopBits,
                               LockedLink::Boxes::Quiet);
}

ScanLink::Answer PanelScanLink::read(int address, int reg, std::chrono::milliseconds budget) {
    const auto ms = static_cast<std::uint32_t>(budget.count());
    // Set before each probe, since every call brings its own budget.
    link_.setTimeOuts(ms, ms);
    const LockedLink::Result result = link_.probe(static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(reg));
    if (result.ok)
        return {Outcome::value, static_cast<std::uint16_t>(result.value)};
    // After a failed probe `value` holds the result code, not register data.
    switch (result.value) {
    case PanelLinkResult::noReply: return {Outcome::silence};
    case PanelLinkResult::exception: return {Outcome::exception};
    // Code 0 is also a line error (framing, parity): noise while the port is still open.
    case PanelLinkResult::portOrLine: return {link_.isOpen() ? Outcome::noise : Outcome::portLost};
    default: return {Outcome::noise};
    }
}
