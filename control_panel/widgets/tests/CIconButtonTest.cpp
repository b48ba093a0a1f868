/*
 * Drives an icon button with synthetic mouse events and checks both the state it reports and the
 * pixels it paints. A test builds a fresh Button, changes its state with events or setters, and
 * grabs it through renderWidget to compare single pixels with known colours. The kPlacements table
 * feeds both the arithmetic of iconOrigin and the painted result, so the two are held to the same
 * origins. The tooltip tests work on the button's own timer instead of waiting for the delay, but
 * the tip window is shared by the whole application.
 */
#include "widgets/CIconButton.h"
#include "widgets/ResourcePicture.h"
#include "WidgetPixels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Test icon 9001 is one solid colour, so its placement shows pixel for pixel.
const ColorRef kIcon = makeColorRef(0x10, 0x60, 0xC0);
// The button paints this around the icon until SetBkColor gives another colour.
const ColorRef kWhite = makeColorRef(255, 255, 255);
const QSize kArea(100, 30);
// Centred in kArea the icon starts at (100 - 84) / 2 = 8 and (30 - 20) / 2 = 5.
const QSize kIconSize(84, 20);

// In DraggedPressed the only move comes with the button already held, which must not count as
// hovering.
enum class Look { Normal, Hover, Pressed, DraggedPressed };

// Delivers the event synchronously, so the widget has handled it on return. The fixed point is the
// centre of the 100 by 30 area. The buttons argument is the state after the event: a press lists
// the left button, its release lists none.
void sendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF local(50, 15);
    QMouseEvent event(type, local, widget.mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void sendLeave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

struct Button {
    Button() {
        button.resize(kArea);
        button.SetIcon(9001, kIconSize.width(), kIconSize.height());
        // The lambda keeps the address of this Button, which stays valid because the widget member
        // makes the struct impossible to copy or move.
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
    }
    // Expects a button still in its initial look: the events add to the state it has, and nothing
    // is reset first.
    void Bring(Look look) {
        switch (look) {
        case Look::Normal:
            break;
        case Look::Hover:
            sendMouse(button, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
            break;
        case Look::Pressed:
            sendMouse(button, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
            sendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
            break;
        case Look::DraggedPressed:
            sendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
            sendMouse(button, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
            break;
        }
    }
    void Click() {
        sendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        sendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }
    CIconButton button;
    int clicks = 0;
};

struct PlacementCase {
    Look look;
    bool pressed, hover;
    QPoint origin;
    const char* what;
};
// Hovering shifts the centred origin by -1 on both axes and pressing by +1. The third row has both
// flags set and shows that pressed wins over hover.
const PlacementCase kPlacements[] = {
    {Look::Normal, false, false, {8, 5}, "centred"},
    {Look::Hover, false, true, {7, 4}, "hovered: one pixel left and up"},
    {Look::Pressed, true, true, {9, 6}, "pressed: one pixel right and down"},
    {Look::DraggedPressed, true, false, {9, 6}, "moved with the button held"},
};

TEST(CIconButton, IconOriginArithmetic) {
    for (const PlacementCase& c : kPlacements)
        EXPECT_EQ(CIconButton::iconOrigin(kArea, kIconSize, c.pressed, c.hover), c.origin) << c.what;
    // (10 - 13) / 2 is -1 in C++ integer division, where rounding down would give -2. The hover
    // shift brings it to -2 in the next check.
    EXPECT_EQ(CIconButton::iconOrigin(QSize(10, 10), QSize(13, 13), false, false), QPoint(-1, -1))
        << "truncates toward zero";
    EXPECT_EQ(CIconButton::iconOrigin(QSize(10, 10), QSize(13, 13), false, true), QPoint(-2, -2));
}

TEST(CIconButton, IconPlacementPerLook) {
    for (const PlacementCase& c : kPlacements) {
        // A new button for each row, because Bring does not undo the look before it.
        Button b;
        b.Bring(c.look);
        EXPECT_EQ(b.button.isPressed(), c.pressed) << c.what;
        EXPECT_EQ(b.button.isHover(), c.hover) << c.what;
        const QImage image = renderWidget(b.button);
        const QPoint o = c.origin;
        EXPECT_EQ(pixelAt(image, o.x(), o.y()), kIcon) << c.what;
        // The icon is 84 by 20, so its last pixel lies 83 columns and 19 rows from the origin;
        // centred, that is (91, 24).
        EXPECT_EQ(pixelAt(image, o.x() + 83, o.y() + 19), kIcon) << c.what;
        // One step outside the icon on the left, top, right and bottom must be background.
        // Together with the two corners this fixes position and size, so a shift by a single pixel
        // fails.
        EXPECT_EQ(pixelAt(image, o.x() - 1, o.y()), kWhite) << c.what;
        EXPECT_EQ(pixelAt(image, o.x(), o.y() - 1), kWhite) << c.what;
        EXPECT_EQ(pixelAt(image, o.x() + 84, o.y() + 19), kWhite) << c.what;
        EXPECT_EQ(pixelAt(image, o.x() + 83, o.y() + 20), kWhite) << c.what;
    }
}

TEST(CIconButton, LeavingAndReleasingRestoreTheLook) {
    Button b;
    b.Bring(Look::Pressed);
    sendMouse(b.button, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(b.button.isPressed());
    EXPECT_EQ(b.clicks, 1);
    // The release does not move the mouse away, so a leave event is sent to end the hover.
    sendLeave(b.button);
    EXPECT_FALSE(b.button.isHover());
    // (8, 5) is the corner of the centred icon; with the icon still at the pressed origin (9, 6)
    // it would be background.
    EXPECT_EQ(pixelAt(renderWidget(b.button), 8, 5), kIcon);
}

TEST(CIconButton, BackgroundColourFillsTheArea) {
    Button b;
    b.button.SetBkColor(makeColorRef(30, 40, 50));
    const QImage image = renderWidget(b.button);
    // (0, 0) lies outside the icon and (50, 15) inside it, so the colour has to go behind the icon
    // and not over it.
    EXPECT_EQ(pixelAt(image, 0, 0), makeColorRef(30, 40, 50));
    EXPECT_EQ(pixelAt(image, 50, 15), kIcon);
}

TEST(CIconButton, DisabledButtonIsGreyAndIgnoresClicks) {
    Button b;
    // A first click that counts proves the events work, so an unchanged count later is due to the
    // disabled state.
    b.Click();
    EXPECT_EQ(b.clicks, 1);
    b.button.setEnabled(false);
    const ColorRef centre = pixelAt(renderWidget(b.button), 50, 15);
    const QColor grey = toQColor(centre);
    EXPECT_NE(centre, kIcon);
    // The channels of kIcon lie 80 and 96 apart, far over the tolerance of 24, so an icon left in
    // colour fails here. White would pass, hence the separate check against kWhite.
    EXPECT_NEAR(grey.red(), grey.green(), 24);
    EXPECT_NEAR(grey.green(), grey.blue(), 24);
    EXPECT_NE(centre, kWhite) << "the icon is still there, greyed";
    b.Click();
    EXPECT_EQ(b.clicks, 1);
    b.button.setEnabled(true);
    EXPECT_EQ(pixelAt(renderWidget(b.button), 50, 15), kIcon);
}

// Qt takes a tip down a little after it is told to, so this runs the event loop until the tip is
// gone or 10 seconds have passed. With no tip visible it returns true at once.
bool waitForTooltipHidden() {
    QElapsedTimer clock;
    clock.start();
    while (QToolTip::isVisible() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return !QToolTip::isVisible();
}

TEST(CIconButton, TooltipShowsAfterItsDelay) {
    Button b;
    // SetTooltip creates the timer; before that call there is none.
    EXPECT_EQ(b.button.tooltipTimer(), nullptr);
    b.button.show();
    b.button.SetTooltip(QStringLiteral("Сброс аварий"));
    // The accessor returns a pointer to const, and invoking the signal below needs a mutable
    // object.
    QTimer* timer = const_cast<QTimer*>(b.button.tooltipTimer());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 700);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_FALSE(timer->isActive());
    b.Bring(Look::Hover);
    EXPECT_TRUE(timer->isActive()) << "resting on the button starts the delay";
    // Emits the signal by hand, so the connected code runs now and not after 700 ms.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Сброс аварий"));
    EXPECT_EQ(b.button.accessibleDescription(), QStringLiteral("Сброс аварий"));
    sendLeave(b.button);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(waitForTooltipHidden());
}

TEST(CIconButton, EmptyTooltipShowsNothing) {
    Button b;
    b.button.show();
    b.button.SetTooltip(QString());
    QTimer* timer = const_cast<QTimer*>(b.button.tooltipTimer());
    // Setting an empty tip still creates the timer; what must not happen is that hovering starts
    // it.
    ASSERT_NE(timer, nullptr) << "the tooltip exists";
    b.Bring(Look::Hover);
    EXPECT_FALSE(timer->isActive());
    // Even a forced timeout may not bring up a tip. The wait also covers one still fading from an
    // earlier test.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(waitForTooltipHidden());
}

TEST(CIconButton, PressingHidesThePendingTip) {
    Button b;
    b.button.show();
    b.button.SetTooltip(QStringLiteral("Сброс аварий"));
    // Pressed sends a move first, which starts the delay, and then the press that has to stop it.
    b.Bring(Look::Pressed);
    EXPECT_FALSE(b.button.tooltipTimer()->isActive());
}

TEST(CIconButton, ButtonCursorFromResources) {
    Button b;
    b.button.SetButtonCursor(161);
    EXPECT_EQ(b.button.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(b.button.cursor().pixmap().size(), QSize(32, 32));
    const QPoint hotSpot = b.button.cursor().hotSpot();
    EXPECT_LT(hotSpot.y(), 6) << "the fingertip, at the top of the hand";
    // The hot spot has to fall on a pixel that is at least half opaque, not on the empty margin
    // around the hand.
    EXPECT_GT(qAlpha(b.button.cursor().pixmap().toImage().pixel(hotSpot)), 127);
    // An id that yields no cursor brings back the arrow instead of keeping the hand.
    b.button.SetButtonCursor(4242);
    EXPECT_EQ(b.button.cursor().shape(), Qt::ArrowCursor);
}

TEST(CIconButton, CursorHotSpotIsTheTopMostOpaquePixel) {
    QImage drawing(8, 8, QImage::Format_ARGB32);
    drawing.fill(Qt::transparent);
    EXPECT_EQ(cursorHotSpot(drawing), QPoint(4, 4)) << "nothing drawn: the middle";
    drawing.setPixel(6, 5, qRgba(0, 0, 0, 255));
    // This pixel is higher up than (6, 5), but its alpha of 60 is too faint to be chosen.
    drawing.setPixel(3, 2, qRgba(0, 0, 0, 60));
    EXPECT_EQ(cursorHotSpot(drawing), QPoint(6, 5)) << "faint edge pixels do not count";
    // Two opaque pixels now share row 5, and the leftmost one wins.
    drawing.setPixel(2, 5, qRgba(0, 0, 0, 255));
    EXPECT_EQ(cursorHotSpot(drawing), QPoint(2, 5));
}

TEST(CIconButton, NoIconLeavesThePlainBackground) {
    Button b;
    // The fixture has already set icon 9001, so this also shows that id 0 removes an icon: all 100
    // * 30 = 3000 pixels must be white.
    b.button.SetIcon(0, 84, 20);
    EXPECT_EQ(countColor(renderWidget(b.button), QRect(QPoint(0, 0), kArea), kWhite),
              kArea.width() * kArea.height());
}

} // namespace
