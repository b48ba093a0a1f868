#pragma once
// The application object of CPL_VKP417_Lift: runs the start sequence with the real windows and boxes.

#include <QApplication>
#include <QStringList>

class CCPL_VKP417App : public QApplication {
    Q_OBJECT
public:
    CCPL_VKP417App(int& argc, char** argv);

    // The program's whole run; arguments as given on the command line, before the toolkit took any.
    // Returns the exit status: 0 after the main window, 1 when the start was refused.
    int run(const QStringList& arguments);
};
