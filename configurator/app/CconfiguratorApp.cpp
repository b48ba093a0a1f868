/*
 * Takes the program from the choice of a device to the end of the main window. run() scans the
 * library folder, lets the user pick, has DeviceStart bind the chosen library and then builds the
 * main window on that same reader. A restart is a separate process begun once the main window has
 * closed.
 */
#include "app/CconfiguratorApp.h"

#include "LogCategories.h"
#include "QtMessageBoxes.h"
#include "QtOwnTranslation.h"
#include "app/DeviceStart.h"
#include "files/QtFileDialogs.h"
#include "resources/ConfiguratorResources.h"
#include "resources/ConfiguratorStrings.h"
#include "settings/DeviceLibraryFolder.h"
#include "window/CInitDlg.h"
#include "window/CconfiguratorDlg.h"

#include <QProcess>

CconfiguratorApp::CconfiguratorApp(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(ConfiguratorResources::icon(ConfiguratorResources::kProgramIcon));
    QtOwnTranslation::install(*this);
}

QString CconfiguratorApp::programPath() {
    return applicationDirPath() + QStringLiteral("/configurator");
}

int CconfiguratorApp::run() {
    QtMessageBoxes boxes;
    const auto libraries = DeviceLibraryReader::scan(deviceLibraryFolder().toStdString());
    qCDebug(lcConfigurator) << "device libraries found in" << deviceLibraryFolder() << ":" << libraries.size();
    CInitDlg selection(boxes, libraries);
    // Leaving the selection dialog is a normal end, hence status 0.
    if (selection.exec() != QDialog::Accepted)
        return 0;

    const bool online = selection.online();
    const LinkSettings link = LinkSettings::load();
    // Declared before the main window, so it is destroyed after the window that was given it.
    DeviceLibraryReader library;
    const std::string& path = libraries.at(static_cast<std::size_t>(selection.libraryIndex())).wPath;
    // Offline, a missing version choice becomes -1, which DeviceStart::run answers with its
    // not-found text without calling the empty reader passed here.
    const DeviceStart::Outcome start = online ? DeviceStart::online(library, path, link)
                                              : DeviceStart::run(library, path, selection.versionIndex().value_or(-1), {});
    if (!start.failure.isEmpty()) {
        boxes.tell(start.caption, start.failure, QMessageBox::Warning);
        return 1;
    }
    QtFileDialogs files;
    CconfiguratorDlg main(boxes, files, library, start.versionIndex, online);
    if (online)
        main.readDeviceAtStart();
    main.exec();
    // The new process outlives this one. A failed start is only logged, and the exit status stays
    // 0.
    if (main.restartRequested() && !QProcess::startDetached(programPath(), {}))
        qCDebug(lcConfigurator) << "restart failed:" << programPath();
    return 0;
}
