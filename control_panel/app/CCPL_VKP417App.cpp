/*
 * Sets up the application object and runs the program from start to exit status. run() wraps the
 * trace, splash, password and main window in callbacks and hands them to PanelStartup, whose
 * outcome decides the returned status. The callbacks share one message box object local to run().
 */
#include "app/CCPL_VKP417App.h"

#include "app/CCPL_VKP417Dlg.h"
#include "app/CInitialDlg.h"
#include "settings/CPasswordDlg.h"
#include "session/LinkMessageBridge.h"
#include "app/LinkTrace.h"
#include "resources/PanelResources.h"
#include "app/PanelStartup.h"
#include "resources/PanelStrings.h"
#include "QtOwnTranslation.h"
#include "QtMessageBoxes.h"
#include "platform/TerminationSignals.h"

CCPL_VKP417App::CCPL_VKP417App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(PanelText::programTitle);
    setWindowIcon(PanelResources::icon(PanelResources::kProgramIcon));
    QtOwnTranslation::install(*this);
    // The start-up windows come and go one after another; the program ends when run() returns.
    setQuitOnLastWindowClosed(false);
}

int CCPL_VKP417App::run(const QStringList& arguments) {
    QtMessageBoxes boxes;
    LinkMessageBridge::install(boxes);

    PanelStartup::Steps steps;
    steps.startTrace = [] { LinkTrace::enable(true); };
    steps.runSplash = [&boxes] { return CInitialDlg(boxes, CInitialDlg::current()).run(); };
    steps.askPassword = [&boxes] { return CPasswordDlg::ask(nullptr, CPasswordDlg::Entry, boxes); };
    // Termination signals before the main window runs end the program at once: nothing is recorded yet.
    steps.runMainWindow = [&boxes](PanelSettings& settings) {
        const TerminationSignals termination;
        CCPL_VKP417Dlg mainWindow(settings, boxes);
        QObject::connect(&termination, &TerminationSignals::arrived, &mainWindow, &CCPL_VKP417Dlg::terminate);
        // A signal that arrived before the connect above had no slot to reach, so it is picked up
        // here.
        if (termination.received())
            mainWindow.terminate();
        // The window can be closed already, by terminate() or while its constructor was
        // connecting; exec() would show it again.
        if (!mainWindow.isClosed())
            mainWindow.exec();
    };

    PanelStartup startup(boxes, PanelStartup::currentPlaces(), std::move(steps));
    const StartOutcome outcome = startup.run(arguments);

    LinkTrace::enable(false);
    // The bridge was given the local boxes, so it is removed before they go out of scope.
    LinkMessageBridge::uninstall();
    return outcome == StartOutcome::MainWindowClosed ? 0 : 1;
}
