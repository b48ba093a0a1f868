/*
 * Starts the panel program without a display and expects an orderly exit with status 1 and exactly
 * one error line.
 */
#include "resources/PanelStrings.h"
#include "ProgramWithoutDisplay.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelWithoutDisplay, WritesOneLineAndEndsWithStatusOne) {
    const ProgramWithoutDisplay panel("CPL_VKP417_Lift");
    ASSERT_TRUE(panel.finished);
    EXPECT_FALSE(panel.crashed);
    EXPECT_EQ(panel.exitCode, 1);
    EXPECT_EQ(panel.errorLines, QStringList{PanelText::noDisplay});
}

} // namespace
