#include "SimulatedDay.h"

#include "ModelRelayLink.h"
#include "RelayModel.h"
#include "SettingsTable.h"
#include "live/DeviceIdentification.h"
#include "live/LinkOwner.h"
#include "live/LockedLink.h"
#include "live/PanelArchiveSource.h"
#include "live/RelayPollCycle.h"
#include "live/RelayState.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kAddress = 1;
// Poll cycles a second: about what the panel's cycle fits into a second at 9600 bit/s.
constexpr int kCyclesPerSecond = 4;
// The panel's grace: after this many seconds without an answer it lists the lost link.
constexpr int kLinkGrace = 10;

bool broken(const SimulatedDayPlan& plan, int second) {
    return std::any_of(
        plan.breaks.begin(), plan.breaks.end(),
        [second](const SimulatedDayPlan::LinkBreak& cut) { return second >= cut.from && second < cut.to; });
}

// The record the archive writer makes of `snapshot` at `second` of the day.
_tagSTRUCT_DATA stamped(const ArchiveSnapshot& snapshot, int second) {
    _tagSTRUCT_DATA record{};
    record.nLink = snapshot.isConnected & 0xFF;
    record.nHour = std::uint16_t(second / 3600);
    record.nMinute = std::uint16_t(second / 60 % 60);
    record.nSecond = std::uint16_t(second % 60);
    record.nAlarmMask = snapshot.alarmMask;
    std::memcpy(record.nValue, snapshot.nValue, sizeof record.nValue);
    return record;
}

// The panel connected to the model: its link, the relay's state, the poll cycle and the archive's source.
struct PanelOnModel {
    explicit PanelOnModel(RelayModel& model) : line(model, kAddress) {}

    ModelRelayLink line;
    LinkOwner owner{line};
    LockedLink link{owner};
    RelayState relay;
    RelayPollCycle cycle{link, relay, [] { return false; }};
    PanelArchiveSource source{relay};
    int grace = kLinkGrace;

    bool connect() {
        const DeviceIdentification::Result identified = DeviceIdentification::identify(link, kAddress);
        if (!identified.accepted())
            return false;
        relay.deviceVersion = identified.version;
        relay.isConnected = 1;
        return true;
    }

    // The panel's once-a-second look at the link.
    void superviseLink() {
        if (relay.linkOk != 0) {
            grace = kLinkGrace;
        } else if (grace > 0) {
            --grace;
        } else if ((relay.alarmMask & (1u << AlarmTracker::kLostLinkRow)) == 0) {
            cycle.requestLostLinkReport();
            cycle.carryOutRequests();
        }
    }
};

} // namespace

std::vector<_tagSTRUCT_DATA> SimulatedDay::record(const SimulatedDayPlan& plan) {
    SettingsTable table;
    std::string why;
    if (!table.load(plan.pluginDir, "VKP417L", 0, why))
        return {};
    RelayModel model(table, true, plan.seed, Scenario::Alarms);
    PanelOnModel panel(model);
    if (!panel.connect())
        return {};

    std::vector<_tagSTRUCT_DATA> records;
    records.reserve(size_t(plan.seconds));
    for (int second = 0; second < plan.seconds; ++second) {
        panel.line.setCut(broken(plan, second));
        for (int cycle = 0; cycle < kCyclesPerSecond; ++cycle) {
            model.advance(1.0 / kCyclesPerSecond);
            panel.cycle.run(kAddress);
        }
        panel.superviseLink();
        records.push_back(stamped(panel.source.snapshot(), second));
    }
    return records;
}
