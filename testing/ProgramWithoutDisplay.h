#pragma once
// One of our programs started as on a machine without a desktop: no DISPLAY, no WAYLAND_DISPLAY, Qt's default
// platform. What it wrote to standard error and how it ended.

#include "SimulatorProcess.h"

#include <QProcess>
#include <QStringList>

struct ProgramWithoutDisplay {
    explicit ProgramWithoutDisplay(const char* name) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(variable);
        process.setProcessEnvironment(environment);
        process.start(program(name), {});
        finished = process.waitForFinished(60000);
        crashed = process.exitStatus() == QProcess::CrashExit;
        exitCode = process.exitCode();
        errorLines = QString::fromLocal8Bit(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    }

    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QStringList errorLines;
};
