#include "app/StartupScreen.h"

#include "resources/PanelStrings.h"

#include <QScreen>
#include <cmath>

namespace {

// Qt rounds the scaled size to whole pixels, so the product may lie half a pixel off the screen's own size;
// of the two sizes it then lies between, screens have the even one.
int ownPixels(int logical, qreal pixelRatio) {
    return static_cast<int>(std::nearbyint(logical * pixelRatio)); // to nearest, halves to even
}

} // namespace

QSize StartupScreen::resolution(QSize logical, qreal pixelRatio) {
    return {ownPixels(logical.width(), pixelRatio), ownPixels(logical.height(), pixelRatio)};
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
