/*
 * Reads a relay's alarm journal after its poll cycles and hands the sink what is new. afterCycle()
 * asks the schedule; read() fetches the journal and trip counter, has JournalSelection compare
 * them with known_, tells the sink and then saves the new state. The reader's requests come back
 * through the two private overrides, which refuse them once a stop is asked for.
 */
#include "JournalWatch.h"

#include "JournalSelection.h"
#include "LogCategories.h"
#include "MonitorStrings.h"
#include "journal/JournalReader.h"

#include <algorithm>

// The relay, link and sink are held by reference and must outlive the watch. known_ is loaded
// through store_, so store_ must stay declared before it.
JournalWatch::JournalWatch(const RelayConfig& relay, LockedLink& link, IRelaySink& sink,
                           RelayPollCycle::Ending ending)
    : relay_(relay), link_(link), sink_(sink), ending_(std::move(ending)),
      schedule_(std::chrono::minutes(relay.journalInterval)), store_(relay.journalFile), known_(store_.load()) {}

bool JournalWatch::afterCycle(const RelayReading& reading, const std::vector<RelayReading::AlarmChange>& changes,
                              bool mayRead) {
    const bool raised = std::any_of(changes.begin(), changes.end(), [](const auto& change) { return change.raised; });
    const bool answered = reading.link == RelayReading::Link::Working && reading.firmware != 0;
    // due() has to run even when `mayRead` is false: it notes the raised alarm or lost link, and
    // testing `mayRead` first would forget them.
    if (!schedule_.due(answered, reading.link == RelayReading::Link::Lost, raised, JournalSchedule::Clock::now()) ||
        !mayRead)
        return false;
    const bool complete = read();
    // The clock is taken again, so that the retry pause and the interval count from the end of the
    // read.
    schedule_.readDone(complete, JournalSchedule::Clock::now());
    return true;
}

bool JournalWatch::read() {
    JournalNews news;
    news.time = QDateTime::currentDateTime();
    news.journal = JournalReader(*this).read(static_cast<std::int32_t>(relay_.address));
    news.trips = readTrips();
    // A stop makes the remaining requests fail, so what came back may be half a journal and must
    // not be judged.
    if (ending_())
        return false;
    // Without the operating time the stamps mean nothing. Leaving here keeps known_ untouched, and
    // the false result brings the retry pause.
    if (!news.journal.operatingTimeRead) {
        qCWarning(lcMonitor).noquote()
            << MonitorText::logJournalNoTime.arg(relay_.id).arg(JournalSchedule::kRetryPause.count());
        return false;
    }
    for (const JournalEntry& entry : news.journal.entries)
        if (!entry.read)
            qCWarning(lcMonitor).noquote() << MonitorText::logJournalEntryUnread.arg(relay_.id).arg(entry.ringPosition);
    JournalSelection::Outcome outcome = JournalSelection::select(news.journal, news.trips, known_);
    news.fresh = std::move(outcome.fresh);
    news.lost = outcome.lost;
    news.overflow = outcome.overflow;
    tellLoss(news);
    if (!news.fresh.empty())
        qCInfo(lcMonitor).noquote() << MonitorText::logJournalFresh.arg(relay_.id).arg(news.fresh.size());
    // The sink comes before the file: if the program dies between the two, the entries are handed
    // over again after a restart instead of being lost.
    sink_.journalRead(relay_, news);
    // An unchanged journal causes no write to disk.
    if (outcome.next != known_) {
        known_ = std::move(outcome.next);
        store_.save(known_);
    }
    return true;
}

std::optional<std::int32_t> JournalWatch::readTrips() {
    std::int32_t trips = 0;
    return readRegister(relay_.address, kTripCounterRegister, trips, JournalReader::kTries) ? std::optional(trips)
                                                                                              : std::nullopt;
}

void JournalWatch::tellLoss(const JournalNews& news) const {
    if (!news.overflow)
        return;
    if (news.lost)
        qCWarning(lcMonitor).noquote() << MonitorText::logJournalLost.arg(relay_.id).arg(*news.lost);
    else
        qCWarning(lcMonitor).noquote() << MonitorText::logJournalMayHaveLost.arg(relay_.id);
}

bool JournalWatch::readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value, std::int32_t tries) {
    // The stop is tested before each request, so none reaches the link after it.
    return !ending_() && link_.readRegister(address, reg, value, tries);
}

bool JournalWatch::readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                                 std::int32_t tries) {
    return !ending_() && link_.readRegisters(address, first, values, tries);
}
