#pragma once
// A relay's alarm journal, watched on its line's thread: read when JournalSchedule says so (the reader's 3
// attempts and 30 ms pauses; a stop fails the requests still to come), every entry the monitor has not
// published before handed to the sink once, and what was published kept in the relay's journal file, so that
// a restart publishes nothing again. An entry whose read failed is logged and published with a later read.

#include "IRelaySink.h"
#include "JournalSchedule.h"
#include "JournalStore.h"
#include "live/LockedLink.h"
#include "live/RelayPollCycle.h"

class JournalWatch : private IRegisterReader {
public:
    static constexpr std::uint32_t kTripCounterRegister = 197; // "Количество аварийных отключений"

    // The relay's journal file and interval come from its config; the file is read here.
    JournalWatch(const RelayConfig& relay, LockedLink& link, IRelaySink& sink, RelayPollCycle::Ending ending);

    // After each cycle of the relay: reads the journal when it is due and `mayRead` (a read another relay of
    // the line made in this round holds it back: it stays due). True when it read.
    bool afterCycle(const RelayReading& reading, const std::vector<RelayReading::AlarmChange>& changes,
                    bool mayRead = true);
    // Reads it now; false when its entries could not be judged (no operating time, or a stop).
    bool read();

private:
    const RelayConfig& relay_;
    LockedLink& link_;
    IRelaySink& sink_;
    RelayPollCycle::Ending ending_;
    JournalSchedule schedule_;
    JournalStore store_;
    KnownJournal known_;

    std::optional<std::int32_t> readTrips();
    void tellLoss(const JournalNews& news) const;
    bool readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value, std::int32_t tries) override;
    bool readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                       std::int32_t tries) override;
};
