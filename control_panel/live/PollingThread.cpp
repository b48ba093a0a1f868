/*
 * Runs the relay's poll cycle on a thread of its own and passes the resulting readings to the
 * sink. start() re-arms the stop signal and launches run(), which on each pass honours a pause
 * request, carries out pending requests, checks the port, sleeps and polls. stop() signals the end
 * and joins. Settings cross threads as copies made under settingsLock_.
 */
#include "live/PollingThread.h"

#include "LogCategories.h"

#include <chrono>
#include <system_error>

namespace {

constexpr std::chrono::milliseconds kClosedPortWait{100};
constexpr std::uint32_t kAddressMask = 0xFF;

} // namespace

PollingThread::PollingThread(PanelLinkState& state, ReadingSink sink, const PollSettings& settings)
    : state_(state), sink_(std::move(sink)), link_(state),
      cycle_(link_, state, [&state] { return state.pollerEnding(); }),
      settings_(settings) {
    // Left pending here; the thread carries it out on its first pass.
    cycle_.requestReset();
}

PollingThread::~PollingThread() { stop(); }

bool PollingThread::start() {
    // Has to come before the thread exists: a stop left from the previous run would end it at
    // once, and re-arming inside the thread could erase a stop that has just been given.
    state_.pollerStarting();
    try {
        thread_ = std::thread([this] { run(); });
        return true;
    } catch (const std::system_error& error) {
        qCWarning(lcPoll) << "polling thread not started:" << error.what();
        return false;
    }
}

// Can be repeated, and works after a failed start, because only a joinable thread is joined. The
// sink must not call it, as it runs on the very thread being joined.
void PollingThread::stop() {
    state_.stopPoller();
    if (thread_.joinable())
        thread_.join();
}

void PollingThread::setSettings(const PollSettings& settings) {
    const std::lock_guard lock(settingsLock_);
    settings_ = settings;
}

PollSettings PollingThread::settings() {
    const std::lock_guard lock(settingsLock_);
    return settings_;
}

void PollingThread::run() {
    state_.pollerStarted();
    qCDebug(lcPoll) << "polling started";
    // Read once per thread, while the address is fetched anew on each pass.
    const std::chrono::milliseconds interval{settings().pollInterval};
    while (!state_.pollerEnding()) {
        // Only the low byte is used: 257 becomes 1.
        const std::uint32_t address = static_cast<std::uint32_t>(settings().address) & kAddressMask;
        // Comes first in the pass, so that the link is not used while a read-out has it.
        if (!pauseWhileRequested())
            break;
        handOver(cycle_.carryOutRequests());
        if (!link_.isOpen()) {
            // The port went away; the session opens it again. Until then there is nothing to ask.
            state_.idle(kClosedPortWait);
            continue;
        }
        state_.idle(interval);
        handOver(cycle_.run(address));
    }
    state_.pollerEnded();
    qCDebug(lcPoll) << "polling ended";
}

void PollingThread::handOver(RelayReadingPtr reading) {
    // An empty pointer means there is no reading to pass on.
    if (reading)
        sink_(std::move(reading));
}

bool PollingThread::pauseWhileRequested() {
    // The first callback runs after pollActive is cleared, when the read-out may already be using
    // the line, so it must not make requests. The second runs once the line is back.
    return state_.holdWhilePauseRequested(
        [this] {
            handOver(cycle_.paused(true));
            qCDebug(lcPoll) << "paused";
        },
        [this] {
            handOver(cycle_.paused(false));
            qCDebug(lcPoll) << "resumed";
        });
}
