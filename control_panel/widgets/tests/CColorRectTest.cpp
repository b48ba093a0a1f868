/*
 * Covers the colour conversions and the swatch built on them: choosing a colour, painting it and
 * describing it to assistive tools. The picker is replaced by a function, so no dialog opens.
 * Painting is checked by rendering the swatch to an image and reading single pixels.
 */
#include "widgets/CColorRect.h"
#include "WidgetPixels.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace {

TEST(ColorRef, ConvertsBetweenQColorAndBbggrr) {
    // The lowest byte is red: 0xD0, 0xD1 and 0xC1 are 208, 209 and 193.
    EXPECT_EQ(toQColor(0x00C1D1D0), QColor(208, 209, 193));
    EXPECT_EQ(toColorRef(QColor(89, 219, 75)), 0x004BDB59u);
    EXPECT_EQ(makeColorRef(255, 0, 0), 0x000000FFu);
    for (ColorRef color : {0x00000000u, 0x00FFFFFFu, 0x00123456u, 0x00FF00FFu})
        EXPECT_EQ(toColorRef(toQColor(color)), color);
}

TEST(CColorRect, PickColorTakesTheAnswerOrKeepsTheColour) {
    struct Case {
        std::optional<ColorRef> answer;
        bool picked;
        ColorRef after;
    };
    // An empty answer means nothing was picked: PickColor returns false and the old colour stays.
    const Case cases[] = {{0x00112233, true, 0x00112233}, {std::nullopt, false, 0x000080FF}};
    for (const Case& c : cases) {
        CColorRect swatch;
        swatch.SetColor(0x000080FF);
        ColorRef offered = 0;
        QWidget* owner = nullptr;
        // Records what the swatch passes in, so the owner and the starting colour can be checked
        // after the call.
        swatch.setPicker([&](QWidget* o, ColorRef start) {
            owner = o;
            offered = start;
            return c.answer;
        });
        EXPECT_EQ(swatch.PickColor(), c.picked);
        EXPECT_EQ(swatch.GetColor(), c.after);
        EXPECT_EQ(offered, 0x000080FFu) << "the picker starts at the swatch's colour";
        EXPECT_EQ(owner, &swatch);
    }
}

TEST(CColorRect, PaintsItsColourInASunkenFrame) {
    CColorRect swatch;
    swatch.resize(40, 20);
    EXPECT_EQ(swatch.GetColor(), 0u);
    swatch.SetColor(0x0000C0FF);
    const QImage image = renderWidget(swatch);
    EXPECT_EQ(pixelAt(image, 20, 10), 0x0000C0FFu);
    // The first pixel inside the two-pixel edge already has the swatch's colour.
    EXPECT_EQ(pixelAt(image, 2, 2), 0x0000C0FFu);
    // The next three pixels lie on the outer top, inner left and outer right lines of the edge,
    // each with its own palette colour.
    EXPECT_EQ(pixelAt(image, 20, 0), toColorRef(swatch.palette().color(QPalette::Dark)));
    EXPECT_EQ(pixelAt(image, 1, 10), toColorRef(swatch.palette().color(QPalette::Shadow)));
    EXPECT_EQ(pixelAt(image, 39, 10), toColorRef(swatch.palette().color(QPalette::Light)));
}

} // namespace

namespace {

TEST(CColorRect, TellsItsColourToTheAccessibilityLayer) {
    CColorRect swatch;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&swatch);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("#000000"));
    swatch.SetColor(makeColorRef(255, 128, 0));
    // The same interface gives the new colour, so the description is not fixed when the interface
    // is created. It is written red first, unlike ColorRef.
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("#ff8000"));
}

} // namespace
