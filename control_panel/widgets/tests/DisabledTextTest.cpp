/*
 * Checks the colour chosen for disabled text from the background and the enabled text colour. It
 * must be dimmer than the enabled text yet keep a minimum contrast, and contrast itself is first
 * checked against known pairs.
 */
#include "widgets/DisabledText.h"

#include <gtest/gtest.h>

namespace {

TEST(DisabledText, ContrastRatioOfKnownPairs) {
    // The order of the two colours makes no difference, as the next line shows.
    EXPECT_NEAR(DisabledText::contrast(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(DisabledText::contrast(Qt::white, Qt::black), 21.0, 0.01);
    EXPECT_NEAR(DisabledText::contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_DOUBLE_EQ(DisabledText::contrast(QColor(0xaf, 0xc6, 0xae), QColor(0xaf, 0xc6, 0xae)), 1.0);
}

// Readable (3:1 at least) and yet dimmer than the enabled text, on light, dark and the graphic style's
// default background (0x00AEC6AF) with its default texts.
TEST(DisabledText, StaysReadableAndDimmerThanTheEnabledText) {
    struct Case {
        const char* name;
        QColor background;
        QColor text;
    };
    const Case cases[] = {
        {"default background, black captions", QColor(0xaf, 0xc6, 0xae), Qt::black},
        {"default background, blue values", QColor(0xaf, 0xc6, 0xae), QColor(0, 0, 0xff)},
        {"white on black", Qt::black, Qt::white},
        {"black on white", Qt::white, Qt::black},
        {"yellow on dark blue", QColor(0, 0, 0x60), Qt::yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor disabled = DisabledText::on(c.background, c.text);
        EXPECT_GE(DisabledText::contrast(disabled, c.background), DisabledText::kMinimumContrast);
        // The minimum alone would also accept the unchanged text colour. Blue on the default
        // background reads at about 4.7, so its disabled colour must land between 3 and that.
        EXPECT_LT(DisabledText::contrast(disabled, c.background),
                  DisabledText::contrast(c.text, c.background));
    }
}

TEST(DisabledText, KeepsTheEnabledTextWhereEvenThatReadsBelowTheMinimum) {
    const QColor grey(0x90, 0x90, 0x90);
    // This grey reads at only about 1.75 on the background, so there is no room for dimming and it
    // comes back unchanged.
    EXPECT_EQ(DisabledText::on(QColor(0xaf, 0xc6, 0xae), grey), grey);
}

} // namespace
