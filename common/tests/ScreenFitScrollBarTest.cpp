#include "ScreenFit.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, ACutSideLeavesRoomForTheScrollBarOnTheOther) {
    struct Case {
        const char* name;
        QSize wanted;
        QSize expected;
    };
    // A bar of 16 pixels; room 1050x592: a screen of 1600 by 1000 scaled by 1.5, less a panel and the frame.
    const Case cases[] = {
        {"fits: as wanted", {800, 500}, {800, 500}},
        {"cut in height: wider by the bar", {1028, 712}, {1046, 712}},
        {"cut in width: higher by the bar", {1200, 500}, {1200, 518}},
        {"cut in both: both grow, the room cuts them", {1270, 650}, {1288, 668}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenFit::withScrollBars(c.wanted, {1050, 592}, 16), c.expected);
    }
}

} // namespace
