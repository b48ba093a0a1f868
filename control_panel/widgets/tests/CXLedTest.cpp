/*
 * Checks a lamp that shows a lit or a dark picture and blinks while it is switched on. The Led
 * fixture loads both pictures, and its centre pixel tells which one is painted. Ticks are given by
 * calling onTimer directly, so the blink sequence doesn't depend on real time. State and blink
 * phase are separate: SetState changes the first, onTimer the second.
 */
#include "widgets/CXLed.h"
#include "widgets/ResourcePicture.h"
#include "WidgetPixels.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace {

// Takes the expected colour from the picture itself, so the tests hold no colour values of their
// own.
ColorRef iconCentre(int id) {
    return pixelAt(loadIconPicture(id, 16, 16).toImage().convertToFormat(QImage::Format_RGB32), 8, 8);
}

struct Led {
    Led() {
        led.resize(16, 16);
        // The lit picture comes first, the dark one second.
        led.SetIcons(134, 16, 16, 133, 16, 16);
    }
    ColorRef Centre() { return pixelAt(renderWidget(led), 8, 8); }
    CXLed led;
};

TEST(CXLed, PicturesDiffer) {
    // The other tests tell lit from dark by this pixel, so they mean something only if the two
    // centres differ.
    EXPECT_NE(iconCentre(134), iconCentre(133));
    EXPECT_TRUE(loadIconPicture(134, 16, 16).size() == QSize(16, 16));
    EXPECT_TRUE(loadIconPicture(0, 16, 16).isNull());
    EXPECT_TRUE(loadIconPicture(4242, 16, 16).isNull());
}

TEST(CXLed, BlinkSequence) {
    enum Step { Tick, On, Off };
    struct Case {
        Step step;
        bool lit;
        const char* what;
    };
    // The steps run on one lamp and build on each other, so their order matters. Switching off in
    // a dark phase keeps that phase: after the next On the lamp is still dark, and it takes one
    // more tick to light it.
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
    const ColorRef lit = iconCentre(134);
    const ColorRef dark = iconCentre(133);
    EXPECT_EQ(l.led.getState(), 0);
    EXPECT_EQ(l.Centre(), dark);
    for (const Case& c : steps) {
        if (c.step == Tick)
            l.led.onTimer();
        else
            l.led.SetState(c.step == On ? 1 : 0);
        EXPECT_EQ(l.Centre(), c.lit ? lit : dark) << c.what;
    }
}

TEST(CXLed, OnlyALitPictureIsAPlainIcon) {
    CXLed led;
    led.resize(16, 16);
    led.SetIcons(134, 16, 16);
    // Without a dark picture the state is 1 straight after SetIcons, where the two-picture form
    // starts at 0.
    EXPECT_EQ(led.getState(), 1);
    EXPECT_EQ(pixelAt(renderWidget(led), 8, 8), iconCentre(134));
}

TEST(CXLed, DarkPhaseWithoutDarkPictureDrawsNothing) {
    CXLed led;
    led.resize(16, 16);
    led.SetIcons(134, 16, 16);
    // The tick enters the dark phase, for which there is no picture, so the centre must match the
    // corner.
    led.onTimer();
    const QImage image = renderWidget(led);
    EXPECT_EQ(pixelAt(image, 8, 8), pixelAt(image, 0, 0)) << "only the background";
}

TEST(CXLed, AsksForTheRoomOfItsPictures) {
    CXLed led;
    led.SetIcons(136, 128, 20, 135, 128, 20);
    EXPECT_EQ(led.sizeHint(), QSize(128, 20));
    // A second SetIcons replaces the size hint; the larger 128 by 20 pictures leave no trace.
    led.SetIcons(142, 24, 24);
    EXPECT_EQ(led.sizeHint(), QSize(24, 24));
}

TEST(CXLed, BlinkTimerRunsAtTheGivenInterval) {
    Led l;
    EXPECT_FALSE(l.led.blinkTimer().isActive());
    l.led.startBlink(500);
    EXPECT_TRUE(l.led.blinkTimer().isActive());
    EXPECT_EQ(l.led.blinkTimer().interval(), 500);
}

} // namespace

namespace {

TEST(CXLed, TellsItsStateToTheAccessibilityLayer) {
    Led l;
    // Qt keeps this interface and owns it, so it is not deleted here. The same pointer is read
    // after each SetState, which shows that the description is worked out from the current state.
    QAccessibleInterface* lamp = QAccessible::queryAccessibleInterface(&l.led);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->text(QAccessible::Description), QStringLiteral("не горит")) << "dark after SetIcons";
    l.led.SetState(1);
    EXPECT_EQ(lamp->text(QAccessible::Description), QStringLiteral("горит"));
    l.led.SetState(0);
    EXPECT_EQ(lamp->text(QAccessible::Description), QStringLiteral("не горит"));
}

} // namespace
