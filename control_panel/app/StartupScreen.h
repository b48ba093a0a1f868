#pragma once
// The screen rules of the start-up splash: the smallest comfortable screen and where the splash goes.

#include <QPoint>
#include <QSize>
#include <QString>

class StartupScreen {
public:
    static constexpr QSize kComfortable{1024, 768};
    static constexpr QSize kSplashSize{500, 190};

    static bool isLargeEnough(QSize screen);

    // The question asked on a smaller screen, with the current and the comfortable size.
    static QString question(QSize screen);

    // Top-left corner of the splash: the middle of the work area, measured from its size (not its origin).
    static QPoint splashPosition(QSize workArea);
};
