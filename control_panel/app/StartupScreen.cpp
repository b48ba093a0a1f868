#include "app/StartupScreen.h"

#include "resources/PanelStrings.h"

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
