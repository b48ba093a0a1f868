#include "app/StartupScreen.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupScreen, ComfortableFrom1024By768) {
    struct Case {
        QSize screen;
        bool large;
    };
    for (const Case& c : {Case{{1024, 768}, true}, Case{{1920, 1080}, true}, Case{{1023, 768}, false},
                          Case{{1024, 767}, false}, Case{{1280, 720}, false}, Case{{800, 600}, false}})
        EXPECT_EQ(StartupScreen::isLargeEnough(c.screen), c.large) << c.screen.width() << "x" << c.screen.height();
}

TEST(StartupScreen, QuestionNamesTheCurrentAndTheComfortableSize) {
    EXPECT_EQ(StartupScreen::question({1280, 720}),
              QStringLiteral("Внимание: текущее разрешение экрана (1280 x 720).\r\n\nДля комфортной работы "
                             "необходимо разрешение (1024 x 768).\r\n\nВы всеравно хотите запустить программу?"));
}

TEST(StartupScreen, SplashSitsInTheMiddleOfTheWorkArea) {
    EXPECT_EQ(StartupScreen::splashPosition({1280, 1024}), QPoint(390, 417));
    EXPECT_EQ(StartupScreen::splashPosition({1920, 1040}), QPoint(710, 425));
    EXPECT_EQ(StartupScreen::splashPosition({1024, 768}), QPoint(262, 289));
}

} // namespace
