#pragma once
// The screen rules of the start-up splash: the smallest comfortable screen and where the splash goes.

#include <QPoint>
#include <QSize>
#include <QString>

class QScreen;

class StartupScreen {
public:
    static constexpr QSize kComfortable{1024, 768};
    static constexpr QSize kSplashSize{500, 190};

    // The screen's resolution in its own pixels: the size Qt gives in scaled (logical) pixels times the
    // scale, so a 1600 by 1000 screen scaled by 1.5 (1067 by 667 logical pixels) counts as 1600 by 1000. The
    // windows scroll on a scaled screen; the question is about a screen with too few pixels.
    static QSize resolution(QSize logical, qreal pixelRatio);
    static QSize resolution(const QScreen& screen);

    // Whether a screen of this resolution needs no question.
    static bool isLargeEnough(QSize screen);

    // The question asked on a smaller screen, with the current and the comfortable size.
    static QString question(QSize screen);

    // Top-left corner of the splash: the middle of the work area, measured from its size (not its origin).
    static QPoint splashPosition(QSize workArea);
};
