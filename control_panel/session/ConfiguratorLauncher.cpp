#include "session/ConfiguratorLauncher.h"

#include "LogCategories.h"
#include "resources/PanelStrings.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>

QString ConfiguratorLauncher::besideProgram() {
    return QCoreApplication::applicationDirPath() + '/' + PanelText::configuratorProgram;
}

bool ConfiguratorLauncher::running() {
    // Detached, the configurator is no child of the panel: once ended it leaves no zombie behind.
    if (pid_ != 0 && ::kill(pid_, 0) != 0)
        pid_ = 0;
    return pid_ != 0;
}

void ConfiguratorLauncher::start() {
    qint64 pid = 0;
    if (QProcess::startDetached(program_, {}, QString(), &pid))
        pid_ = static_cast<pid_t>(pid);
    else
        qCDebug(lcPoll) << "configurator not started:" << program_;
}
