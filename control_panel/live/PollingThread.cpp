#include "live/PollingThread.h"

#include "LogCategories.h"
#include "PanelStrings.h"
#include "live/MainWindowControls.h"

#include <chrono>
#include <system_error>

namespace {

constexpr std::uint32_t kClosedPortWait = 100; // ms
constexpr std::uint32_t kAddressMask = 0xFF;

} // namespace

PollingThread::PollingThread(PanelLinkState& state, IPanelView& view, const PollSettings& settings)
    : state_(state), view_(view), link_(state), cycle_(link_, state, view, [this] { return ending(); }),
      settings_(settings) {}

PollingThread::~PollingThread() { stop(); }

bool PollingThread::start() {
    try {
        thread_ = std::thread([this] { run(); });
        return true;
    } catch (const std::system_error& error) {
        qCWarning(lcPoll) << "polling thread not started:" << error.what();
        return false;
    }
}

void PollingThread::stop() {
    {
        const std::lock_guard lock(wakeLock_);
        stop_ = true;
    }
    wake_.notify_all();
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

bool PollingThread::ending() const { return stop_ || state_.pollActive == 0; }

void PollingThread::run() {
    state_.pollActive = 1;
    qCDebug(lcPoll) << "polling started";
    const std::uint32_t interval = settings().pollInterval;
    while (!ending()) {
        const std::uint32_t address = static_cast<std::uint32_t>(settings().address) & kAddressMask;
        if (!pauseWhileRequested())
            break;
        if (!link_.isOpen()) {
            // The port went away; the session opens it again. Until then there is nothing to ask.
            sleep(kClosedPortWait);
            continue;
        }
        sleep(interval);
        cycle_.run(address);
    }
    state_.pollPauseRequest = 0;
    state_.pollActive = 0;
    qCDebug(lcPoll) << "polling ended";
}

bool PollingThread::pauseWhileRequested() {
    if (state_.pollPauseRequest == 0)
        return true;
    state_.pollActive = 0;
    view_.setText(MainWindowControl::connectionState, PanelText::stateWaiting);
    qCDebug(lcPoll) << "paused";
    while (state_.pollPauseRequest != 0 && !stop_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (stop_)
        return false;
    state_.pollActive = 1;
    view_.setText(MainWindowControl::connectionState, PanelText::stateConnected);
    qCDebug(lcPoll) << "resumed";
    return true;
}

void PollingThread::sleep(std::uint32_t milliseconds) {
    std::unique_lock lock(wakeLock_);
    wake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stop_.load(); });
}
