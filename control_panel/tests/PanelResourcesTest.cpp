/*
 * Checks the panel's pictures by resource number. Each one is fetched as a pixmap and turned into
 * an image, so that its size, transparency and pixels can be examined. Numbers with no picture
 * must give null or invalid results.
 */
#include "resources/PanelResources.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Every picture the panel's windows use, drawn at its documented size and not blank.
TEST(PanelResources, EveryPictureIsDrawnAtItsSize) {
    struct Case {
        int id;
        QSize size;
    };
    const Case cases[] = {{133, {16, 16}},  {134, {16, 16}},   {135, {128, 20}}, {136, {128, 20}}, {137, {40, 40}},
                          {138, {40, 40}},  {139, {40, 40}},   {142, {24, 24}},  {145, {48, 48}},  {146, {48, 48}},
                          {147, {48, 48}},  {148, {32, 32}},   {149, {32, 32}},  {150, {32, 32}},  {171, {48, 20}},
                          {172, {48, 20}},  {176, {16, 16}},   {177, {16, 16}},  {178, {16, 16}},  {181, {84, 20}},
                          {153, {24, 24}},  {154, {24, 24}},   {155, {24, 24}},  {158, {24, 24}},  {159, {24, 24}},
                          {160, {24, 24}},  {162, {32, 32}},   {167, {24, 24}},  {168, {24, 24}},  {169, {24, 24}},
                          {174, {500, 190}}, {151, {32, 32}}, {128, {64, 64}}};
    for (const Case& c : cases) {
        const QImage image = PanelResources::bitmap(c.id).toImage();
        // A missing picture becomes an empty image and stops the test here, before its pixels are
        // counted.
        ASSERT_EQ(image.size(), c.size) << c.id;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        // More than a fifth of the pixels must show something: a 16 x 16 picture has 256, and 256
        // / 5 is 51, so at least 52 are needed.
        EXPECT_GT(opaque, image.width() * image.height() / 5) << c.id;
        EXPECT_FALSE(PanelResources::icon(c.id).isNull()) << c.id;
    }
}

TEST(PanelResources, CursorsAreDrawnWithTransparentSurroundings) {
    for (const int id : {161, 170}) {
        const QImage image = PanelResources::bitmap(id).toImage();
        ASSERT_EQ(image.size(), QSize(32, 32)) << id;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << id;
        EXPECT_GT(qAlpha(image.pixel(16, 16)), 0) << id; // the hot spot is on the drawing
    }
}

TEST(PanelResources, PlatesOfOneLampDifferWhenLitAndDark) {
    // Image comparison looks at pixels as well as size. Both pictures of each pair have the same
    // size in the table above, so the difference must lie in the drawing.
    EXPECT_NE(PanelResources::bitmap(133).toImage(), PanelResources::bitmap(134).toImage());
    EXPECT_NE(PanelResources::bitmap(135).toImage(), PanelResources::bitmap(136).toImage());
    EXPECT_NE(PanelResources::bitmap(171).toImage(), PanelResources::bitmap(172).toImage());
}

TEST(PanelResources, UnknownNumberGivesNoPicture) {
    EXPECT_TRUE(PanelResources::bitmap(999).isNull());
    EXPECT_TRUE(PanelResources::icon(999).isNull());
    // An invalid QSize has a negative side, which tells an unknown number from a picture of size 0
    // x 0.
    EXPECT_FALSE(PanelResources::size(999).isValid());
}

} // namespace
