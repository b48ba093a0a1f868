#include "session/PanelSession.h"

#include "live/AlarmTracker.h"
#include "live/DeviceIdentification.h"
#include "settings/LinkTimeOut.h"
#include "LogCategories.h"
#include "session/MainWindowControls.h"
#include "session/MeasurePresenter.h"
#include "resources/PanelStrings.h"
#include "settings/PanelSettingsStore.h"
#include "GatewayAddress.h"
#include "LineIndexes.h"
#include "PortScan.h"
#include "SlaveAddress.h"
#include "VKP417DLL.h"

#include <QTimer>
#include <algorithm>
#include <thread>

namespace {

using namespace MainWindowControl;

// How long the polling thread may take to report itself running. Generous: a busy machine must not
// end the program through the fatal path.
constexpr std::chrono::milliseconds kPollStartWait{1000};

} // namespace

PanelSession::PanelSession(PanelSettings& settings, IPanelView& view, IMessageBoxes& boxes,
                           PasswordGuard::Prompt prompt, QString configurator)
    : settings_(settings), view_(view), boxes_(boxes), prompt_(std::move(prompt)), link_(state_), presenter_(view),
      readings_([this](const RelayReadingPtr& reading) { presenter_.present(reading); }),
      configurator_(std::move(configurator)) {
    // A stored address no relay answers at is never used: the record (and the address field that shows it)
    // holds the default instead.
    settings_.nDevAddress = SlaveAddress::usable(settings_.nDevAddress);
}

// Every request goes here: polls, identification and commands. An address put into the record outside 1 to
// 247 after the start (0 would reach every relay of the line) is the default as well.
std::int32_t PanelSession::requestAddress() const { return SlaveAddress::usable(settings_.nDevAddress); }

PanelSession::~PanelSession() { shutdown(); }

PollSettings PanelSession::pollSettings() const {
    return {requestAddress(), settings_.nPollInterval};
}

void PanelSession::pressConnectButton() {
    // A journal read-out owns the link until it ends: a disconnect would close the port under it (and it
    // would report empty entries), a connect would share the port with it.
    if (state_.journalRunning()) {
        qCDebug(lcPoll) << "connect button ignored: a journal read-out runs";
        return;
    }
    state_.clearReading();
    if (state_.isConnected != 0)
        disconnect();
    else
        connect();
}

bool PanelSession::connect() {
    if (!PasswordGuard::allows(settings_, PasswordPlace::Connect, prompt_))
        return false;
    std::unique_lock handOver = state_.claimForConnect();
    if (!handOver.owns_lock()) {
        qCDebug(lcPoll) << "connect refused: a journal read-out holds the port";
        return false;
    }
    connectionClock_ = QTime(0, 0);
    if (!openChosenPort() || !identify()) {
        handOver.unlock();
        disconnect();
        return false;
    }
    linkGrace_ = kLinkGrace;
    state_.isConnected = 1;
    view_.setText(MainWindowControl::connectButton, PanelText::disconnectButton);
    view_.setText(connectionState, PanelText::stateConnected);
    const bool polling = startPolling();
    handOver.unlock();
    if (!polling) {
        boxes_.tell(PanelText::errorCaption, PanelText::pollThreadFailed, QMessageBox::Warning);
        state_.isConnected = 0;
        view_.closeWindow();
        return false;
    }
    view_.setHeating(0);
    const bool commands = state_.deviceVersion >= kCommandFirmware;
    view_.setShown(alarmReset, commands);
    view_.setEnabled(deviceRestart, commands);
    view_.setEnabled(MainWindowControl::settings, false);
    view_.setEnabled(deviceParameters, false);
    view_.setHeatingScroll(true);
    activity_ = LinkActivity::Disconnected;
    view_.setActivity(activity_);
    return true;
}

bool PanelSession::openPort(LockedLink::Boxes boxes) {
    link_.setTimeOuts(LinkTimeOut::nearestSane(settings_.nTimeRead), LinkTimeOut::nearestSane(settings_.nTimeWrite));
    link_.setRs485Mode(PanelSettingsStore::rs485Mode());
    return link_.open(settings_.wComPort, settings_.nSpeed, settings_.nDataBits, settings_.nParity,
                      settings_.nStopBits, boxes);
}

// No port chosen yet (a fresh record holds an empty name) is said as such, instead of the link's box about
// an empty name; a port that is not among this computer's ports gets, after the link's box, where to choose
// one. A network port's box says all there is.
bool PanelSession::openChosenPort() {
    const QString port = PanelSettings::text(settings_.wComPort);
    if (port.trimmed().isEmpty()) {
        qCDebug(lcPoll) << "connect refused: no port chosen";
        boxes_.tell(PanelText::errorCaption, PanelText::noPortChosen, QMessageBox::Warning);
        return false;
    }
    if (openPort())
        return true;
    if (!GatewayAddress::looksLikeGateway(port.toStdU16String()) && !offeredPort(port))
        boxes_.tell(PanelText::errorCaption, PanelText::portMissingFormat.arg(port), QMessageBox::Warning);
    return false;
}

// Whether the settings window's list offers the port (by its stable name where it has one).
bool PanelSession::offeredPort(const QString& port) {
    const std::vector<PortEntry> entries = PortScan::presentEntries();
    const std::string wanted = PortScan::stableName(port.toStdString(), entries);
    return std::any_of(entries.begin(), entries.end(), [&](const PortEntry& entry) { return entry.name == wanted; });
}

// A port that went away (an adapter unplugged, the simulator ended) does not come back by itself: while
// the poller's requests fail, the port is opened again once a tick. The first failed open of a loss shows
// the "Ошибка COM" box; a port found closed was closed by a failed open that showed it already.
void PanelSession::reopenFailingPort() {
    if (state_.linkOk != 0 || !state_.pollerRunning())
        return;
    const bool lossShown = !link_.isOpen();
    if (openPort(lossShown ? LockedLink::Boxes::Quiet : LockedLink::Boxes::Shown))
        qCDebug(lcPoll) << "port opened again";
}

bool PanelSession::startPolling() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        stopPolling();
        poller_ = std::make_unique<PollingThread>(
            state_, [this](RelayReadingPtr reading) { readings_.put(std::move(reading)); }, pollSettings());
        if (!poller_->start())
            continue;
        const auto deadline = std::chrono::steady_clock::now() + kPollStartWait;
        while (!state_.pollerRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (state_.pollerRunning())
            return true;
    }
    stopPolling();
    return false;
}

void PanelSession::stopPolling() {
    if (!poller_)
        return;
    poller_->stop();
    poller_.reset();
    readings_.discard();
    presenter_.forget();
}

void PanelSession::disconnect() {
    state_.isConnected = 0;
    view_.setText(MainWindowControl::connectButton, PanelText::connectButton);
    view_.setText(connectionState, PanelText::stateDisconnected);
    shutdown();
    state_.clearReading();
    showDisconnected();
}

// The poller is told to stop first, so it starts no request after the cut-short; then the request in
// progress is cut short (it would hold linkLock for its whole budget, however long the stored one is), the
// port closed, and the thread joined.
void PanelSession::shutdown() {
    state_.stopPoller();
    link_.cutShort();
    link_.close();
    stopPolling();
}

void PanelSession::showDisconnected() {
    view_.setShown(alarmReset, false);
    view_.setEnabled(deviceRestart, false);
    view_.setEnabled(MainWindowControl::settings, true);
    view_.setEnabled(deviceParameters, true);
    view_.setHeatingScroll(false);
    // The poller has ended: the session writes the shown values and the alarm list now (while a poller
    // runs, it alone does, and it starts with a reset).
    MeasurePresenter::resetDisplay(view_);
    state_.alarmMask = 0;
    setTitle({});
    activity_ = LinkActivity::Disconnected;
    view_.setActivity(activity_);
}

bool PanelSession::identify() {
    state_.deviceVersion = 0;
    const DeviceIdentification::Result result = DeviceIdentification::identify(link_, requestAddress());
    if (result.accepted()) {
        state_.deviceVersion = result.version;
        setTitle(PanelText::format(PanelText::titleDeviceFormat, result.version));
        return true;
    }
    if (!result.answered)
        setTitle({});
    boxes_.tell(PanelText::deviceErrorCaption, DeviceIdentification::refusalText(result), QMessageBox::Warning);
    return false;
}

void PanelSession::setTitle(const QString& device) {
    view_.setTitle(device.isEmpty() ? PanelText::mainCaption
                                    : PanelText::mainCaption + PanelText::titleSeparator + device);
}

void PanelSession::tick() {
    if (state_.isConnected == 0)
        return;
    connectionClock_ = connectionClock_.addSecs(1);
    view_.setText(connectionTime, connectionClock_.toString(PanelText::connectionClockFormat));
    reopenFailingPort();
    superviseLink();
    const LinkActivity now = state_.linkOk != 0 ? LinkActivity::Working : LinkActivity::Failing;
    if (now != activity_) {
        activity_ = now;
        view_.setActivity(now);
    }
}

void PanelSession::superviseLink() {
    if (state_.linkOk != 0)
        linkGrace_ = kLinkGrace;
    else if (linkGrace_ > 0)
        --linkGrace_;
    else if ((state_.alarmMask & (1u << AlarmTracker::kLostLinkRow)) == 0)
        reportLostLink();
}

void PanelSession::reportLostLink() {
    qCDebug(lcPoll) << "link lost";
    if (poller_)
        poller_->reportLostLink();
}

bool PanelSession::setAddress(std::int32_t address) {
    if (!SlaveAddress::valid(address))
        return false;
    settings_.nDevAddress = address;
    if (poller_)
        poller_->setSettings(pollSettings());
    return true;
}

void PanelSession::showLineSpeed() {
    const bool fast = LineIndexes::baudOfSpeedIndex(settings_.nSpeed) == 19200;
    view_.setText(lineSpeed, fast ? PanelText::lineSpeed19200 : PanelText::lineSpeed9600);
}

void PanelSession::resetAlarms() {
    if (state_.isConnected == 0 || !state_.pollerRunning() || state_.deviceVersion < kCommandFirmware) {
        view_.setShown(alarmReset, false);
        return;
    }
    if (!link_.write(static_cast<std::uint32_t>(requestAddress()), kCommandRegister, kResetCommand).ok)
        boxes_.tell(PanelText::errorCaption, PanelText::alarmResetFailed, QMessageBox::Warning);
}

void PanelSession::restartDevice() {
    const auto answer = boxes_.show(PanelText::restartCaption, PanelText::restartQuestion, QMessageBox::Warning,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The relay may restart before it answers: the outcome tells nothing.
    link_.write(static_cast<std::uint32_t>(requestAddress()), kCommandRegister, kRestartCommand);
    view_.setWindowEnabled(false);
    QTimer::singleShot(kRestartPause, &timerContext_, [this] { view_.setWindowEnabled(true); });
}

void PanelSession::startConfigurator() {
    if (configurator_.running())
        return;
    if (!PasswordGuard::allows(settings_, PasswordPlace::DeviceParameters, prompt_))
        return;
    configurator_.start();
}
