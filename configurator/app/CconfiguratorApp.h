#pragma once
// The application object of the configurator: finds the device libraries, runs the device selection and
// the main window, and starts the program again when the user picks another device.

#include <QApplication>

class CconfiguratorApp : public QApplication {
    Q_OBJECT
public:
    CconfiguratorApp(int& argc, char** argv);

    // The program's whole run; returns the exit status (1 when a device library or the device failed).
    int run();

    // The program file that a restart starts: "configurator" beside the running program, as the panel
    // starts it.
    static QString programPath();
};
