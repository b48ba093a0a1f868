#pragma once
// The panel's live link to one relay, on the GUI thread: connect (password, port, identification, the
// polling thread), disconnect, the 1 s tick (connection clock, link supervision, activity picture), the
// address field, the relay commands and the configurator. It shows everything through an IPanelView.

#include "session/ConfiguratorLauncher.h"
#include "IMessageBoxes.h"
#include "session/IPanelView.h"
#include "live/DeviceCommands.h"
#include "live/LockedLink.h"
#include "live/PanelLinkState.h"
#include "settings/PanelSettings.h"
#include "settings/PasswordGuard.h"
#include "live/PollingThread.h"
#include "live/ReadingSlot.h"
#include "session/ReadingPresenter.h"

#include <QObject>
#include <QTime>
#include <chrono>
#include <memory>

class PanelSession {
public:
    static constexpr std::int32_t kLinkGrace = 10;
    static constexpr std::int32_t kCommandFirmware = DeviceCommands::kFirmware;
    static constexpr std::int32_t kResetCommand = DeviceCommands::kReset;
    static constexpr std::int32_t kRestartCommand = DeviceCommands::kRestart;
    static constexpr std::uint32_t kCommandRegister = DeviceCommands::kRegister;
    static constexpr std::chrono::milliseconds kRestartPause = DeviceCommands::kRestartPause;

    PanelSession(PanelSettings& settings, IPanelView& view, IMessageBoxes& boxes, PasswordGuard::Prompt prompt,
                 QString configurator = ConfiguratorLauncher::besideProgram());
    ~PanelSession();
    PanelSession(const PanelSession&) = delete;
    PanelSession& operator=(const PanelSession&) = delete;

    PanelLinkState& state() { return state_; }
    std::int32_t linkGrace() const { return linkGrace_; }

    // Button 1051: clears the poll record, then connects or disconnects.
    void pressConnectButton();
    bool connect();
    void disconnect();
    // Reads the relay's firmware version; the title names the relay when it is accepted.
    bool identify();
    // The window's close: cuts the request in progress short, closes the port and ends the polling thread.
    void shutdown();

    // The window's 1 s timer, while connected: connection clock, link supervision, activity picture.
    void tick();
    // Every good address of the address field (control 1048); anything outside 1 to 247 is refused (false)
    // and the address in use stays.
    bool setAddress(std::int32_t address);
    // Label 1080 from the stored speed.
    void showLineSpeed();

    void resetAlarms();
    void restartDevice();
    void startConfigurator();
    // Whether the configurator started last still runs.
    bool configuratorRunning() { return configurator_.running(); }

private:
    PanelSettings& settings_;
    IPanelView& view_;
    IMessageBoxes& boxes_;
    PasswordGuard::Prompt prompt_;
    PanelLinkState state_;
    LockedLink link_;
    ReadingPresenter presenter_;
    ReadingSlot readings_; // the poller's readings on their way to the presenter
    std::unique_ptr<PollingThread> poller_;
    ConfiguratorLauncher configurator_;
    QObject timerContext_; // the restart's re-enable dies with the session

    std::int32_t linkGrace_ = 0;
    QTime connectionClock_{0, 0};
    LinkActivity activity_ = LinkActivity::Disconnected;

    std::int32_t requestAddress() const;
    PollSettings pollSettings() const;
    bool openChosenPort();
    static bool offeredPort(const QString& port);
    bool openPort(LockedLink::Boxes boxes = LockedLink::Boxes::Shown);
    void reopenFailingPort();
    bool startPolling();
    void stopPolling();
    void setTitle(const QString& device);
    void showDisconnected();
    void superviseLink();
    void reportLostLink();
};
