#pragma once
// vkp-monitor as a process of the test's own: started on a configuration, and killed when the test ends with it
// still running.

#include "SimulatorProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

class MonitorProgram : public QProcess {
public:
    enum class Log { Forwarded, Read };

    ~MonitorProgram() override {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(10000);
        }
    }

    // With `stateHome`, the monitor keeps its state there (XDG_STATE_HOME). Its log goes to the test's own
    // standard error, or is left for readAllStandardError().
    bool run(const QString& config, const QString& stateHome = {}, Log log = Log::Forwarded) {
        if (!stateHome.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("XDG_STATE_HOME", stateHome);
            setProcessEnvironment(environment);
        }
        setProcessChannelMode(log == Log::Forwarded ? QProcess::ForwardedChannels : QProcess::SeparateChannels);
        start(::program("vkp-monitor"), {"--config", config});
        return waitForStarted(10000);
    }
};
