#pragma once
// Where a line thread hands what it learns of its relays: the broker, the archive. Called on the line's
// thread; an implementation never blocks it for long.

#include "LineHealth.h"
#include "JournalNews.h"
#include "CommandTarget.h"
#include "MonitorConfig.h"
#include "live/RelayReading.h"

#include <QString>
#include <vector>

class IRelaySink {
public:
    virtual ~IRelaySink() = default;
    // The relay answers again (true) or its link was declared lost (false); also at start and stop.
    virtual void availability(const RelayConfig& relay, bool online) = 0;
    // The relay told its firmware, and the device libraries named its model (empty: they could not).
    virtual void identified(const RelayConfig& relay, const QString& model) = 0;
    // Before each cycle of the relay: its round trips and its line's last round.
    virtual void lineHealth(const RelayConfig&, const LineHealth&) {}
    // Between two cycles of the relay: carry out what was asked of it (commands through the broker).
    virtual void betweenCycles(const RelayConfig&, const CommandTarget&) {}
    // After each full cycle of the relay: the alarms that changed in it, then its reading.
    virtual void cycleDone(const RelayConfig& relay, const RelayReading& reading,
                           const std::vector<RelayReading::AlarmChange>& changes) = 0;
    // After each read of the relay's journal (JournalWatch): the entries never published before among it.
    virtual void journalRead(const RelayConfig&, const JournalNews&) {}
};
