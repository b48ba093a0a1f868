/*
 * Checks how ScreenFit places a window on a screen: first the pure calculation in placed, from a
 * table of sizes, frames and screen areas, then apply on a real widget with the current screen.
 */
#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// "wanted" and "expected" are the client area without the frame; "frame" holds the margins the
// window manager adds around it.
struct PlaceCase {
    const char* name;
    QSize wanted;
    QMargins frame;
    QRect available;
    QRect expected;
};

// QT_SCALE_FACTOR=1.5 on a 1600x1000 screen leaves 1066x666 logical pixels, less a panel.
const PlaceCase kPlaceCases[] = {
    {"fits: centred with its frame", {400, 300}, {5, 25, 5, 5}, {0, 0, 1000, 800}, {300, 260, 400, 300}},
    {"too tall: the area's height", {1028, 712}, {8, 40, 8, 8}, {0, 0, 1066, 640}, {19, 40, 1028, 592}},
    {"too wide and tall: the whole area", {1904, 900}, {8, 40, 8, 8}, {0, 26, 1066, 640}, {8, 66, 1050, 592}},
    {"second screen to the right", {300, 200}, {0, 0, 0, 0}, {1600, 0, 800, 600}, {1850, 200, 300, 200}},
    {"frame larger than the area", {300, 200}, {8, 40, 8, 8}, {0, 0, 10, 10}, {8, 40, 1, 1}},
};

TEST(ScreenFit, PlacesTheWindowInsideTheAvailableArea) {
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.name);
        // First case: 400x300 with its frame is 410x330. Centred in 1000x800 the frame starts at
        // 295,235, and adding its left 5 and top 25 gives the client position 300,260.
        const QRect client = ScreenFit::placed(c.wanted, c.frame, c.available);
        EXPECT_EQ(client, c.expected);
        // Leaves out the 10x10 area, where the frame alone is too large to fit and the client size
        // stops at 1x1.
        if (c.available.width() > 100) {
            EXPECT_TRUE(c.available.contains(client.marginsAdded(c.frame)));
        }
    }
}

// A window designed larger than the screen opens inside it, and its contents scroll.
TEST(ScreenFit, WindowLargerThanTheScreenOpensAtTheScreensSizeWithScrollBars) {
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    // Larger than whatever screen the test runs on, so both directions have to be cut.
    const QSize designed = available.size() + QSize(300, 200);
    auto* scroll = new QScrollArea;
    auto* content = new QWidget;
    // The minimum size keeps the content from shrinking with the window, so the scroll bars get a
    // range.
    content->setMinimumSize(designed);
    scroll->setWidget(content);
    (new QVBoxLayout(&window))->addWidget(scroll);
    ScreenFit::apply(window, designed);
    window.show();
    EXPECT_TRUE(available.contains(window.frameGeometry())) << available.height();
    // The client height must also leave room for the title bar above it.
    EXPECT_LE(window.height(), available.height() - ScreenFit::kFrameAllowance.top());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
}

} // namespace
