#pragma once
// The start sequence of CPL_VKP417_Lift, step by step: command line, single instance, stored settings,
// autostart entry, splash, start-up password, main window. The windows it shows are given as steps, so
// that the program runs them modally and tests drive them directly.

#include "settings/PanelSettings.h"
#include "settings/PasswordGuard.h"

#include <QString>
#include <QStringList>
#include <functional>

class IMessageBoxes;

enum class StartOutcome {
    UsageShown,       // unknown first argument
    SecondCopy,       // another copy holds the lock and "-copy" was not given
    SplashRefused,    // small screen not accepted or a data folder not created
    PasswordRefused,  // start-up password cancelled or wrong
    MainWindowClosed, // the ordinary end
};

class PanelStartup {
public:
    struct Places {
        QString lockFile;
        QString autostartEntry;
        QString program;
    };

    struct Steps {
        std::function<void()> startTrace;                    // "-debug"
        std::function<bool()> runSplash;                     // true when the splash ended by its timer
        PasswordGuard::Prompt askPassword;                   // the start-up password dialog
        std::function<void(PanelSettings&)> runMainWindow;   // returns when the main window has closed
    };

    // The places of this session: the runtime lock file, the autostart entry, the running program.
    static Places currentPlaces();

    PanelStartup(IMessageBoxes& boxes, Places places, Steps steps);

    // Runs the whole sequence; the lock is held while it runs and released when it returns.
    StartOutcome run(const QStringList& arguments);

    // The process's settings record, loaded at step 4.
    PanelSettings& settings() { return settings_; }

private:
    IMessageBoxes& boxes_;
    Places places_;
    Steps steps_;
    PanelSettings settings_ = PanelSettings::defaults();
};
