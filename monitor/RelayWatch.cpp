#include "RelayWatch.h"

#include "LogCategories.h"
#include "MonitorStrings.h"
#include "VKP417DLL.h"

RelayWatch::RelayWatch(const RelayConfig& config, LockedLink& link, IRelaySink& sink, const RelayCatalog& catalog,
                       RelayPollCycle::Ending ending)
    : config_(config), link_(link), sink_(sink), catalog_(catalog), cycle_(link, state_, ending),
      journal_(config, link, sink, std::move(ending)),
      lastAnswer_(std::chrono::steady_clock::now()) {
    state_.isConnected = 1;
    cycle_.setSilenceEndsCycle(true); // a silent relay costs its line one request a cycle
}

bool RelayWatch::poll(bool mayReadJournal) {
    sink_.betweenCycles(config_, CommandTarget{link_, state_.deviceVersion, online_});
    if (state_.deviceVersion == 0)
        identify();
    RelayReadingPtr reading = cycle_.run(config_.address);
    if (!reading) // ended early: the last whole cycle
        reading = state_.reading();
    std::vector<RelayReading::AlarmChange> changes = reading->alarmChangesSince(handed_.get());
    if (state_.linkOk == 1) {
        answered();
    } else if (!lost_ && std::chrono::steady_clock::now() - lastAnswer_ >= kLostAfter) {
        RelayReadingPtr lost = declareLost();
        for (RelayReading::AlarmChange& change : lost->alarmChangesSince(reading.get()))
            changes.push_back(std::move(change));
        reading = std::move(lost);
    }
    handed_ = reading;
    sink_.cycleDone(config_, *reading, changes);
    return journal_.afterCycle(*reading, changes, mayReadJournal);
}

void RelayWatch::identify() {
    // Group A's power request depends on the firmware; a relay outside the panel's range is still watched.
    const LockedLink::Result version = link_.read(config_.address, dll_nVerDevAdr);
    if (!version.ok)
        return;
    state_.deviceVersion = version.value;
    const QString named = model(version.value);
    if (std::uint32_t(version.value) < dll_nVerMinor || std::uint32_t(version.value) > dll_nVerMajor)
        qCWarning(lcMonitor).noquote() << MonitorText::logRelayFirmwareRefused.arg(config_.id).arg(version.value);
    else
        qCInfo(lcMonitor).noquote() << MonitorText::logRelayFirmware.arg(config_.id, named.isEmpty() ? MonitorText::familyModel : named)
                                           .arg(version.value);
    sink_.identified(config_, named);
}

// The one model whose device library knows this firmware, asked of the relay where several do; empty when
// none does or the relay leaves it open.
QString RelayWatch::model(std::int32_t firmware) {
    const RelayCatalog::Identity identity = catalog_.identify(
        firmware, [this](int reg) { return link_.read(config_.address, static_cast<std::uint32_t>(reg)).ok; });
    return identity.models.size() == 1 ? identity.models.front() : QString();
}

void RelayWatch::answered() {
    lastAnswer_ = std::chrono::steady_clock::now();
    if (online_)
        return;
    online_ = true;
    lost_ = false;
    qCInfo(lcMonitor).noquote() << MonitorText::logRelayAnswers.arg(config_.id);
    sink_.availability(config_, true);
}

// As the panel does after 10 s without an answer: its values reset, and the list holds the lost-link alarm
// alone until the relay's own alarm word says otherwise. The list's reset itself is no news.
RelayReadingPtr RelayWatch::declareLost() {
    lost_ = true;
    online_ = false;
    qCWarning(lcMonitor).noquote() << MonitorText::logRelayLost.arg(config_.id).arg(kLostAfter.count());
    cycle_.requestLostLinkReport();
    RelayReadingPtr lost = cycle_.carryOutRequests();
    sink_.availability(config_, false);
    return lost;
}
