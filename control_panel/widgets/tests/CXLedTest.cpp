#include "CXLed.h"
#include "ResourcePicture.h"
#include "WidgetPixels.h"

#include <gtest/gtest.h>

namespace {

ColorRef IconCentre(int id) {
    return PixelAt(LoadIconPicture(id, 16, 16).toImage().convertToFormat(QImage::Format_RGB32), 8, 8);
}

struct Led {
    Led() {
        led.resize(16, 16);
        led.SetIcons(134, 16, 16, 133, 16, 16);
    }
    ColorRef Centre() { return PixelAt(RenderWidget(led), 8, 8); }
    CXLed led;
};

TEST(CXLed, PicturesDiffer) {
    EXPECT_NE(IconCentre(134), IconCentre(133));
    EXPECT_TRUE(LoadIconPicture(134, 16, 16).size() == QSize(16, 16));
    EXPECT_TRUE(LoadIconPicture(0, 16, 16).isNull());
    EXPECT_TRUE(LoadIconPicture(4242, 16, 16).isNull());
}

TEST(CXLed, BlinkSequence) {
    enum Step { Tick, On, Off };
    struct Case {
        Step step;
        bool lit;
        const char* what;
    };
    const Case steps[] = {
        {Tick, false, "a dark picture makes the lamp dark; ticks do nothing while dark"},
        {On, true, "switched on: lit"},
        {Tick, false, "dark phase"},
        {Tick, true, "lit phase"},
        {Tick, false, "dark phase again"},
        {Off, false, "switched off: dark"},
        {Tick, false, "stays dark"},
        {On, false, "back on: continues from the dark phase it had"},
        {Tick, true, "and blinks on"},
    };
    Led l;
    const ColorRef lit = IconCentre(134);
    const ColorRef dark = IconCentre(133);
    EXPECT_EQ(l.led.GetState(), 0);
    EXPECT_EQ(l.Centre(), dark);
    for (const Case& c : steps) {
        if (c.step == Tick)
            l.led.OnTimer();
        else
            l.led.SetState(c.step == On ? 1 : 0);
        EXPECT_EQ(l.Centre(), c.lit ? lit : dark) << c.what;
    }
}

TEST(CXLed, OnlyALitPictureIsAPlainIcon) {
    CXLed led;
    led.resize(16, 16);
    led.SetIcons(134, 16, 16);
    EXPECT_EQ(led.GetState(), 1);
    EXPECT_EQ(PixelAt(RenderWidget(led), 8, 8), IconCentre(134));
}

TEST(CXLed, DarkPhaseWithoutDarkPictureDrawsNothing) {
    CXLed led;
    led.resize(16, 16);
    led.SetIcons(134, 16, 16);
    led.OnTimer();
    const QImage image = RenderWidget(led);
    EXPECT_EQ(PixelAt(image, 8, 8), PixelAt(image, 0, 0)) << "only the background";
}

TEST(CXLed, AsksForTheRoomOfItsPictures) {
    CXLed led;
    led.SetIcons(136, 128, 20, 135, 128, 20);
    EXPECT_EQ(led.sizeHint(), QSize(128, 20));
    led.SetIcons(142, 24, 24);
    EXPECT_EQ(led.sizeHint(), QSize(24, 24));
}

TEST(CXLed, BlinkTimerRunsAtTheGivenInterval) {
    Led l;
    EXPECT_FALSE(l.led.BlinkTimer().isActive());
    l.led.StartBlink(500);
    EXPECT_TRUE(l.led.BlinkTimer().isActive());
    EXPECT_EQ(l.led.BlinkTimer().interval(), 500);
}

} // namespace
