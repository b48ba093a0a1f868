#pragma once
// Starts the configurator beside the panel, one at a time: a second start is refused while the one the
// panel started still runs. The panel does not wait for it, and it outlives the panel.

#include <QString>
#include <sys/types.h>

class ConfiguratorLauncher {
public:
    explicit ConfiguratorLauncher(QString program) : program_(std::move(program)) {}

    // The configurator in the panel's own folder.
    static QString besideProgram();

    // Whether the configurator started last still runs (it is forgotten once it has ended). The main window
    // lowers its stay-on-top hint meanwhile, so that the configurator's windows can come in front of it.
    bool running();
    // Starts it with no arguments; a failure to start is not reported.
    void start();

private:
    QString program_;
    pid_t pid_ = 0;
};
