/*
 * Checks how a text label paints and how it behaves in a layout. Most tests build a Label with
 * fixed colours and reduce the rendered image to the rectangle Ink finds, since glyph shapes
 * depend on the font and can't be compared pixel by pixel. The layout test uses bare labels in a
 * row to show that the text has no influence on the space they get.
 */
#include "widgets/CXLabel.h"
#include "WidgetPixels.h"

#include <QHBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const ColorRef kBack = makeColorRef(0, 40, 90);
const ColorRef kText = makeColorRef(255, 255, 0);

struct Label {
    explicit Label(int width, const QString& text) {
        label.resize(width, 24);
        label.SetBkColor(kBack);
        label.SetTextColor(kText);
        label.SetText(text);
    }
    // Columns and rows that carry anything but the background.
    QRect Ink() {
        // Grows a rectangle by each pixel that differs from kBack, so blended glyph edges count
        // too. If nothing is drawn the result is a null rectangle.
        const QImage image = renderWidget(label);
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (pixelAt(image, x, y) != kBack)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    }
    CXLabel label;
};

TEST(CXLabel, FillsTheAreaAndCentresTheText) {
    Label l(120, QStringLiteral("12.3 А"));
    const QImage image = renderWidget(l.label);
    for (const QPoint& corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 23), QPoint(119, 23)})
        EXPECT_EQ(pixelAt(image, corner.x(), corner.y()), kBack);
    EXPECT_GT(countColor(image, image.rect(), kText), 5);
    const QRect ink = l.Ink();
    // The middle of the 120 by 24 area is (60, 12); the tolerance of 3 allows for glyphs that
    // don't fill their cells evenly.
    EXPECT_NEAR(ink.center().x(), 60, 3);
    EXPECT_NEAR(ink.center().y(), 12, 3);
    EXPECT_EQ(l.label.text(), QStringLiteral("12.3 А"));
}

TEST(CXLabel, LongTextIsCutAtBothSides) {
    Label l(60, QStringLiteral("ШШШШШШШШШШШШШШШШШШШШ"));
    const QRect ink = l.Ink();
    // Ink in both the first and the last column means the text stays centred when it is too wide
    // and loses its ends on both sides.
    EXPECT_EQ(ink.left(), 0);
    EXPECT_EQ(ink.right(), 59);
    EXPECT_LT(ink.height(), 20) << "one line, no wrapping";
}

TEST(CXLabel, KeepsItsAreaInALayoutWhateverItsText) {
    QWidget row;
    // The row owns the layout, and adding the labels makes the row their parent too, so none of
    // them is deleted here.
    auto* layout = new QHBoxLayout(&row);
    auto* label = new CXLabel(QStringLiteral("0.0 А"));
    auto* neighbour = new CXLabel(QStringLiteral("0 В"));
    layout->addWidget(label);
    layout->addWidget(neighbour);
    row.resize(200, 30);
    row.show();
    const QRect area = label->geometry();
    const QRect beside = neighbour->geometry();
    for (const QString& text : {QStringLiteral("1234.5 А"), QStringLiteral("ШШШШШШШШШШШШШШШШШШШШШШШШШШШШШШШШ"),
                                QString()}) {
        SCOPED_TRACE(text.toStdString());
        label->SetText(text);
        // Makes the layout apply pending changes now, so a label that asked for a new size would
        // show it in the next checks.
        layout->activate();
        EXPECT_EQ(label->geometry(), area);
        EXPECT_EQ(neighbour->geometry(), beside);
        // The hint must equal that of a label without text; if it followed the text, the neighbour
        // would move as values change.
        EXPECT_EQ(label->sizeHint(), CXLabel().sizeHint());
    }
}

TEST(CXLabel, FontSizeAndBoldChangeTheText) {
    Label l(200, QStringLiteral("380 В"));
    const QRect plain = l.Ink();
    l.label.SetFontSize(16);
    EXPECT_EQ(l.label.font().pointSize(), 16);
    const QRect larger = l.Ink();
    EXPECT_GT(larger.height(), plain.height());
    EXPECT_GT(larger.width(), plain.width());
    // Counted at 16 points, after the size change, so the weight is the only difference between
    // the two counts.
    const int thin = countColor(renderWidget(l.label), l.label.rect(), kText);
    l.label.SetBold();
    EXPECT_EQ(l.label.font().weight(), QFont::Bold);
    EXPECT_GT(countColor(renderWidget(l.label), l.label.rect(), kText), thin);
}

TEST(CXLabel, StartsInTheSystemColours) {
    CXLabel label;
    EXPECT_EQ(label.getTextColor(), toColorRef(label.palette().color(QPalette::WindowText)));
    EXPECT_EQ(label.getBkColor(), toColorRef(label.palette().color(QPalette::Button)));
}

} // namespace
