/*
 * Runs the configurator without a display and expects an orderly end with status 1 and the
 * noDisplay text as its one error line.
 */
#include "ProgramWithoutDisplay.h"
#include "resources/ConfiguratorStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfiguratorWithoutDisplay, WritesOneLineAndEndsWithStatusOne) {
    const ProgramWithoutDisplay configurator("configurator");
    ASSERT_TRUE(configurator.finished);
    EXPECT_FALSE(configurator.crashed);
    EXPECT_EQ(configurator.exitCode, 1);
    EXPECT_EQ(configurator.errorLines, QStringList{ConfiguratorText::noDisplay});
}

} // namespace
