/*
 * Runs one serial line on its own thread: opens the port, polls the relays that are due in turn
 * and pauses between rounds. Each relay has a RelayWatch, a slot of round-trip times and a place
 * in the schedule, all under the same index. The relays share one link, so they are polled one
 * after another. stop() ends the thread first and the archives after it, and the destructor calls
 * it too.
 */
#include "LineThread.h"

#include "LineIndexes.h"
#include "LogCategories.h"
#include "MonitorStrings.h"

namespace {
// The relay's line always carries 8 data bits.
constexpr std::int32_t kDataBits = 0;

std::optional<double> tenthsOfMs(std::optional<std::chrono::microseconds> time) {
    if (!time)
        return std::nullopt;
    // The whole-number division cuts to tenths: 12345 µs becomes 123, then 12.3 ms.
    return double(time->count() / 100) / 10;
}

void logLineBox(const char16_t* caption, const char16_t* text) {
    // Line breaks become blanks so that one message stays one log line.
    qCWarning(lcMonitor).noquote() << QString::fromUtf16(caption) << QString::fromUtf16(text).replace('\n', ' ');
}
} // namespace

LineThread::LineThread(const LineConfig& config, IRelaySink& sink, const RelayCatalog& catalog,
                       const QString& archiveFolder)
    : config_(config), sink_(sink), roundTrips_(config.relays.size()),
      schedule_(config.relays.size(), std::chrono::seconds(config.backOffLimit), RelayWatch::kLostAfter,
                std::chrono::steady_clock::now()) {
    link_.setMessageHook(&logLineBox);
    locked_.setTimeOuts(config.readBudget, config.writeBudget);
    for (const RelayConfig& relay : config.relays) {
        relays_.push_back(std::make_unique<RelayWatch>(relay, locked_, sink, catalog, [this] { return stop_.stopped(); }));
        if (!archiveFolder.isEmpty())
            archives_.push_back(std::make_unique<RelayArchive>(relays_.back()->state(), archiveFolder + '/' + relay.id));
    }
}

LineThread::~LineThread() { stop(); }

void LineThread::stop() {
    // Polling ends first, so no cycle changes a relay's state after its archive has stopped.
    stopPolling();
    for (const auto& archive : archives_)
        archive->stop();
}

void LineThread::start() {
    // Sent before the thread starts, so that it cannot overwrite the availability a first answer
    // brings.
    for (const auto& relay : relays_)
        sink_.availability(relay->config(), false);
    for (const auto& archive : archives_)
        archive->start();
    thread_ = std::thread([this] { run(); });
}

void LineThread::stopPolling() {
    if (!thread_.joinable())
        return;
    // The flag goes up before the running request is cut short, so the thread finds it set when
    // that request returns. The port is closed only after the join, when the thread no longer uses
    // it, and the last "unavailable" cannot be overtaken by a late cycle. A second call finds no
    // joinable thread and does nothing.
    stop_.stop();
    locked_.cutShort();
    thread_.join();
    locked_.close();
    for (const auto& relay : relays_)
        sink_.availability(relay->config(), false);
}

void LineThread::run() {
    qCInfo(lcMonitor).noquote() << MonitorText::logLinePolls.arg(config_.id).arg(relays_.size()).arg(config_.port);
    while (!stop_.stopped()) {
        openWhenDue();
        if (!pollRound())
            return;
        // A closed port fails every request at once: pause as a slow line would instead of spinning.
        stop_.sleepFor(locked_.isOpen() ? std::chrono::milliseconds(config_.pollInterval)
                                        : std::chrono::milliseconds(1000));
    }
}

void LineThread::openWhenDue() {
    // After a failed attempt the port is left alone until kReopenPause has passed, while rounds go
    // on with it closed.
    if (locked_.isOpen() || std::chrono::steady_clock::now() < nextOpen_)
        return;
    const std::u16string port = config_.port.toStdU16String();
    const std::int32_t speed = LineIndexes::speedIndexOf(config_.speed).value_or(0);
    if (locked_.open(port.c_str(), speed, kDataBits, config_.parity, config_.stopBits))
        qCInfo(lcMonitor).noquote() << MonitorText::logLineOpened.arg(config_.id, config_.port);
    else
        nextOpen_ = std::chrono::steady_clock::now() + kReopenPause;
}

// False only when a stop cut the round short; the journal turn and the round's figures then stay
// those of the last whole round.
bool LineThread::pollRound() {
    const auto start = std::chrono::steady_clock::now();
    int skipped = 0;
    // One journal read a round: a read takes the line for about a second, and several relays raising alarms
    // together would otherwise hold their neighbours' states past their interval. The turn moves on past the
    // relay that read, so one relay raising alarms all the time cannot keep the others' journals waiting.
    bool journalRead = false;
    std::size_t nextTurn = 0;
    for (std::size_t relay = 0; relay < relays_.size(); ++relay) {
        if (stop_.stopped())
            return false;
        if (!schedule_.due(relay, std::chrono::steady_clock::now())) {
            ++skipped;
            continue;
        }
        // With three relays and the turn at 1, relay 0 is polled without a journal read. If relay
        // 1 reads, the next round lets only relay 2 read; if that one has nothing due, the turn
        // falls back to 0 and all may read again.
        if (pollRelay(relay, !journalRead && relay >= journalTurn_)) {
            journalRead = true;
            nextTurn = (relay + 1) % relays_.size();
        }
    }
    journalTurn_ = nextTurn;
    lastRound_.cycleMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    lastRound_.skipped = skipped;
    return true;
}

bool LineThread::pollRelay(std::size_t relay, bool mayReadJournal) {
    RelayWatch& watch = *relays_[relay];
    const RoundTripStats& roundTrips = roundTrips_[relay];
    // The line's figures come from the last whole round and the relay's from its earlier requests,
    // since this goes out before the poll.
    LineHealth health = lastRound_;
    health.roundTripMedianMs = tenthsOfMs(roundTrips.median());
    health.roundTripP95Ms = tenthsOfMs(roundTrips.p95());
    sink_.lineHealth(watch.config(), health);

    // The link is shared, so its times go to this relay only for the length of its own poll.
    link_.timeInto(&roundTrips_[relay]);
    const bool journalRead = watch.poll(mayReadJournal);
    link_.timeInto(nullptr);
    // Taken after the poll, which may have been long, so the schedule counts from its end.
    const auto now = std::chrono::steady_clock::now();
    if (watch.state().reading()->answered)
        schedule_.answered(relay, now);
    else if (locked_.isOpen()) // a closed port is no fault of the relay's
        schedule_.unanswered(relay, now);
    return journalRead;
}
