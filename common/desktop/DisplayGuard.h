#pragma once
// Without a display (no DISPLAY or WAYLAND_DISPLAY, or a server that refuses) Qt's platform plugin cannot
// start, and Qt ends the program with an abort and the advice to reinstall it. Alive around the
// construction of the application object, this guard turns that into one line of ours on standard error
// and exit status 1. Qt's own messages of that phase are held back and passed on once the display is open.

#include <QString>

class DisplayGuard {
public:
    explicit DisplayGuard(QString line);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The application object stands: Qt's messages go their usual way again, the held ones first.
    void release();

private:
    bool active_ = true;
};
