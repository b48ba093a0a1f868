/*
 * Shows a line of text on a filled area, with QLabel keeping the text and font and this class the
 * two colours. The font and colour setters compare first and ask for a repaint only on a change.
 * paintEvent then hands everything the look depends on to LabelPictures and copies the picture it
 * gets.
 */
#include "widgets/CXLabel.h"

#include "widgets/LabelPictures.h"
#include "widgets/OpaquePainting.h"

#include <QPainter>

CXLabel::CXLabel(QWidget* parent) : CXLabel(QString(), parent) {}

CXLabel::CXLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), textColor_(toColorRef(palette().color(QPalette::WindowText))),
      background_(toColorRef(palette().color(QPalette::Button))) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool CXLabel::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    paintOpaque(*this, *event); // the label fills its whole area
    return handled;
}

// QLabel leaves the same text alone: no repaint, no accessibility event.
void CXLabel::SetText(const QString& text) {
    setText(text);
}

QSize CXLabel::sizeHint() const {
    return minimumSizeHint();
}

QSize CXLabel::minimumSizeHint() const {
    // The zero width keeps layouts independent of the text, while the height follows the current
    // font.
    return {0, fontMetrics().height()};
}

void CXLabel::SetFontSize(int points) {
    QFont face = font();
    face.setPointSize(points);
    setFontIfOther(face);
}

void CXLabel::SetBold() {
    QFont face = font();
    face.setWeight(QFont::Bold);
    setFontIfOther(face);
}

void CXLabel::setFontIfOther(const QFont& face) {
    if (face == font())
        return;
    setFont(face);
    update();
}

void CXLabel::SetTextColor(ColorRef color) {
    setColor(textColor_, color);
}

void CXLabel::SetBkColor(ColorRef color) {
    setColor(background_, color);
}

void CXLabel::setColor(ColorRef& field, ColorRef color) {
    if (field == color)
        return;
    field = color;
    update();
}

// The finished picture is shared with every label that shows the same (`LabelPictures`).
void CXLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, LabelPictures::picture({size(), devicePixelRatioF(), textColor_, background_, font(), text()}));
}
