#include "session/ConfiguratorLauncher.h"

#include "LogCategories.h"
#include "resources/PanelStrings.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>

namespace {

// Detached, the configurator is no child of the panel: once ended it is reaped by the system's first process,
// which in a container may never do it; a zombie has ended all the same.
bool alive(pid_t pid) {
    if (pid == 0 || ::kill(pid, 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    const QByteArray state = line.mid(afterName + 1).trimmed();
    return afterName < 0 || !state.startsWith('Z');
}

} // namespace

QString ConfiguratorLauncher::besideProgram() {
    return QCoreApplication::applicationDirPath() + '/' + PanelText::configuratorProgram;
}

bool ConfiguratorLauncher::running() {
    if (!alive(pid_))
        pid_ = 0;
    return pid_ != 0;
}

void ConfiguratorLauncher::start() {
    qint64 pid = 0;
    if (QProcess::startDetached(program_, {}, QString(), &pid)) {
        pid_ = static_cast<pid_t>(pid);
    } else {
        qCDebug(lcPoll) << "configurator not started:" << program_;
    }
}
