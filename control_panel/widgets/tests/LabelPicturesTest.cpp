#include "widgets/LabelPictures.h"
#include "WidgetPixels.h"

#include <gtest/gtest.h>

namespace {

const ColorRef kBack = makeColorRef(0, 40, 90);
const ColorRef kText = makeColorRef(255, 255, 0);

LabelPictures::Look look() {
    QFont font;
    font.setPointSize(11);
    font.setBold(true);
    return {QSize(90, 17), 1.0, kText, kBack, font, QStringLiteral("12.3 А")};
}

// Every part of the look shows in the picture, so two looks that differ anywhere never share one.
TEST(LabelPictures, EachPartOfTheLookShows) {
    const QImage base = LabelPictures::picture(look());
    EXPECT_EQ(base.size(), QSize(90, 17));
    EXPECT_EQ(pixelAt(base, 0, 0), kBack);
    EXPECT_GT(countColor(base, base.rect(), kText), 5);
    EXPECT_EQ(LabelPictures::picture(look()), base) << "the same look again";
    const struct {
        const char* part;
        void (*change)(LabelPictures::Look&);
    } changes[] = {
        {"text", [](LabelPictures::Look& l) { l.text = QStringLiteral("12.4 А"); }},
        {"font", [](LabelPictures::Look& l) { l.font.setPointSize(8); }},
        {"text colour", [](LabelPictures::Look& l) { l.textColor = makeColorRef(255, 0, 0); }},
        {"background", [](LabelPictures::Look& l) { l.background = makeColorRef(0, 0, 0); }},
        {"size", [](LabelPictures::Look& l) { l.size = QSize(60, 17); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.part);
        LabelPictures::Look other = look();
        c.change(other);
        EXPECT_NE(LabelPictures::picture(other), base);
    }
}

// On a scaled screen the picture has the screen's pixels, so the text stays sharp.
TEST(LabelPictures, HasTheScreensPixels) {
    LabelPictures::Look scaled = look();
    scaled.pixelRatio = 1.5;
    const QImage picture = LabelPictures::picture(scaled);
    EXPECT_EQ(picture.size(), QSize(135, 26));
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), 1.5);
}

} // namespace
