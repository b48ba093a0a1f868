/*
 * Pins the start-up decisions of StartupScreen as plain calculations on sizes, with no window or
 * real screen involved. A logical size and its scale ratio first become a pixel resolution, and
 * only that resolution is judged against 1024 x 768. The warning text and the splash position are
 * checked on their own.
 */
#include "app/StartupScreen.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupScreen, ComfortableFrom1024By768) {
    struct Case {
        QSize screen;
        bool large;
    };
    // Both sides must reach the limit: 1023 x 768 and 1024 x 767 each miss by one pixel, and 1280
    // x 720 is wide enough but too low.
    for (const Case& c : {Case{{1024, 768}, true}, Case{{1920, 1080}, true}, Case{{1023, 768}, false},
                          Case{{1024, 767}, false}, Case{{1280, 720}, false}, Case{{800, 600}, false}})
        EXPECT_EQ(StartupScreen::isLargeEnough(c.screen), c.large) << c.screen.width() << "x" << c.screen.height();
}

// The screen is judged by its own pixels: a scaled desktop has fewer logical pixels, not a smaller screen.
TEST(StartupScreen, AScaledScreenIsJudgedByItsOwnPixels) {
    struct Case {
        const char* name;
        QSize logical;
        qreal ratio;
        QSize resolution;
        bool large;
    };
    // Logical sizes are whole numbers, so the product can be a fraction. Where it ends in a half,
    // the expected pixel is the even neighbour: 1067 * 1.5 = 1600.5 gives 1600, while 614 * 1.25 =
    // 767.5 gives 768. Cutting the fraction off there would give 767 and turn a large enough
    // screen into a small one.
    const Case cases[] = {
        {"1600x1000 at 1.5", {1067, 667}, 1.5, {1600, 1000}, true},
        {"1920x1080 at 2", {960, 540}, 2.0, {1920, 1080}, true},
        {"1366x768 at 1.25", {1093, 614}, 1.25, {1366, 768}, true},
        {"1024x768 at 1.5", {683, 512}, 1.5, {1024, 768}, true},
        {"1366x768 at 1.5", {911, 512}, 1.5, {1366, 768}, true},
        {"1000x700 at 1.5", {667, 467}, 1.5, {1000, 700}, false},
        {"1280x720 at 1.5", {853, 480}, 1.5, {1280, 720}, false},
        {"800x600 unscaled", {800, 600}, 1.0, {800, 600}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize resolution = StartupScreen::resolution(c.logical, c.ratio);
        EXPECT_EQ(resolution, c.resolution);
        EXPECT_EQ(StartupScreen::isLargeEnough(resolution), c.large);
    }
}

TEST(StartupScreen, QuestionNamesTheCurrentAndTheComfortableSize) {
    EXPECT_EQ(StartupScreen::question({1280, 720}),
              QStringLiteral("Внимание: текущее разрешение экрана (1280 x 720).\r\n\nДля комфортной работы "
                             "необходимо разрешение (1024 x 768).\r\n\nВы всеравно хотите запустить программу?"));
}

TEST(StartupScreen, SplashSitsInTheMiddleOfTheWorkArea) {
    // The three results agree on a splash of 500 x 190: (1280 - 500) / 2 = 390 and (1024 - 190) /
    // 2 = 417.
    EXPECT_EQ(StartupScreen::splashPosition({1280, 1024}), QPoint(390, 417));
    EXPECT_EQ(StartupScreen::splashPosition({1920, 1040}), QPoint(710, 425));
    EXPECT_EQ(StartupScreen::splashPosition({1024, 768}), QPoint(262, 289));
}

} // namespace
