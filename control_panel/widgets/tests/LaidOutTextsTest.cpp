/*
 * Checks laid-out lines against two references: the font's own metrics for their size, and a
 * QStaticText prepared on the spot for their pixels. Each pair of text and font is asked for
 * twice, and both answers must draw exactly what the fresh one draws.
 */
#include "widgets/LaidOutTexts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QFont font(int points, bool bold) {
    QFont face;
    face.setPointSize(points);
    face.setBold(bold);
    return face;
}

QImage drawn(const QStaticText& line, const QFont& face) {
    // A new QImage starts with undefined pixels, so without the fill two equal drawings could
    // compare as different.
    QImage image(120, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(face);
    painter.setPen(Qt::yellow);
    painter.drawStaticText(QPointF(2.5, 3), line);
    return image;
}

// Each font lays the text out itself, and the same text and font again give the same line as the first time,
// drawn as a line laid out afresh is.
TEST(LaidOutTexts, LaysTheTextOutInItsFont) {
    // Two of the fonts share 8 points and two share the bold weight, so a line kept for the wrong
    // size or weight shows up.
    const struct {
        int points;
        bool bold;
    } fonts[] = {{8, false}, {8, true}, {11, true}, {16, false}};
    for (const QString& text : {QStringLiteral("12.3 А"), QStringLiteral("380 В"), QStringLiteral("Нет")}) {
        for (const auto& f : fonts) {
            SCOPED_TRACE(text.toStdString() + " " + std::to_string(f.points) + (f.bold ? " bold" : ""));
            const QFont face = font(f.points, f.bold);
            const QStaticText line = LaidOutTexts::line(text, face);
            EXPECT_EQ(line.text(), text);
            const QFontMetricsF metrics(face);
            EXPECT_NEAR(line.size().width(), metrics.horizontalAdvance(text), 2);
            EXPECT_NEAR(line.size().height(), metrics.height(), 1);
            QStaticText fresh(text);
            fresh.setTextFormat(Qt::PlainText);
            fresh.prepare(QTransform(), face);
            EXPECT_EQ(drawn(line, face), drawn(fresh, face));
            EXPECT_EQ(drawn(LaidOutTexts::line(text, face), face), drawn(fresh, face)) << "asked again";
        }
    }
}

} // namespace
