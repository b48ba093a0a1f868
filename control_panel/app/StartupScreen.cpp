#include "app/StartupScreen.h"

#include "resources/PanelStrings.h"

#include <QScreen>
#include <QSizeF>

// Qt rounds the logical size to whole pixels, so the product may miss the screen's own size by a pixel.
QSize StartupScreen::resolution(QSize logical, qreal pixelRatio) {
    return (QSizeF(logical) * pixelRatio).toSize();
}

QSize StartupScreen::resolution(const QScreen& screen) {
    return resolution(screen.size(), screen.devicePixelRatio());
}

bool StartupScreen::isLargeEnough(QSize screen) {
    return screen.width() >= kComfortable.width() && screen.height() >= kComfortable.height();
}

QString StartupScreen::question(QSize screen) {
    return PanelText::format(PanelText::screenQuestionFormat, screen.width(), screen.height(),
                             kComfortable.width(), kComfortable.height());
}

QPoint StartupScreen::splashPosition(QSize workArea) {
    return {workArea.width() / 2 - kSplashSize.width() / 2, workArea.height() / 2 - kSplashSize.height() / 2};
}
