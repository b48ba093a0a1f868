#include "ScreenFit.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, AWindowCutInHeightLeavesRoomForTheVerticalScrollBar) {
    struct Case {
        const char* name;
        QSize wanted;
        QSize expected;
    };
    // A bar of 16 pixels; room 1050x592: a screen of 1600 by 1000 scaled by 1.5, less a panel and the frame.
    const Case cases[] = {
        {"fits: as wanted", {800, 500}, {800, 500}},
        {"cut in height: wider by the bar", {1028, 712}, {1046, 712}},
        {"cut in width only: as wanted", {1200, 500}, {1200, 500}},
        {"cut in both: wider, the room cuts it", {1270, 650}, {1288, 650}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenFit::withScrollBars(c.wanted, {1050, 592}, 16), c.expected);
    }
}

} // namespace
