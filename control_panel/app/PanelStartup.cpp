/*
 * Runs the start sequence from command line to main window, where a refused step returns its
 * outcome and the later ones do not run. Settings are loaded once the instance check has passed,
 * because the autostart entry, the password check and the main window all use them.
 */
#include "app/PanelStartup.h"

#include "settings/AutostartEntry.h"
#include "app/CommandLine.h"
#include "IMessageBoxes.h"
#include "settings/PanelSettingsStore.h"
#include "resources/PanelStrings.h"
#include "platform/SingleInstanceLock.h"

#include <QCoreApplication>

PanelStartup::Places PanelStartup::currentPlaces() {
    return {SingleInstanceLock::defaultPath(), AutostartEntry::defaultEntryPath(),
            QCoreApplication::applicationFilePath()};
}

PanelStartup::PanelStartup(IMessageBoxes& boxes, Places places, Steps steps)
    : boxes_(boxes), places_(std::move(places)), steps_(std::move(steps)) {}

StartOutcome PanelStartup::run(const QStringList& arguments) {
    const StartOption option = CommandLine::parse(arguments);
    if (option == StartOption::Unknown) {
        boxes_.tell(PanelText::programTitle, PanelText::usage, QMessageBox::Information);
        return StartOutcome::UsageShown;
    }

    // A local object on purpose: it lives until run() returns, so the lock covers the main
    // window's whole life.
    SingleInstanceLock lock(places_.lockFile);
    if (option == StartOption::Copy) {
        lock.share(); // a copy runs in any case; holding the lock keeps later plain starts out beside it
    } else if (!lock.acquire()) {
        boxes_.tell(PanelText::programTitle, PanelText::secondCopy, QMessageBox::Critical);
        return StartOutcome::SecondCopy;
    }
    if (option == StartOption::Debug)
        steps_.startTrace();

    settings_ = PanelSettingsStore::load();
    AutostartEntry(places_.autostartEntry, places_.program).bringInLine(settings_.bAutostart != 0, boxes_);

    if (!steps_.runSplash())
        return StartOutcome::SplashRefused;
    if (!PasswordGuard::allows(settings_, PasswordPlace::ProgramStart, steps_.askPassword))
        return StartOutcome::PasswordRefused;

    // Passed by reference, so what the main window changes is still in settings() afterwards.
    steps_.runMainWindow(settings_);
    return StartOutcome::MainWindowClosed;
}
