#include "widgets/CXLabel.h"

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

void CXLabel::SetText(const QString& text) {
    setText(text);
}

QSize CXLabel::sizeHint() const {
    return minimumSizeHint();
}

QSize CXLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void CXLabel::SetFontSize(int points) {
    QFont face = font();
    face.setPointSize(points);
    setFont(face);
    update();
}

void CXLabel::SetBold() {
    QFont face = font();
    face.setWeight(QFont::Bold);
    setFont(face);
    update();
}

void CXLabel::SetTextColor(ColorRef color) {
    textColor_ = color;
    update();
}

void CXLabel::SetBkColor(ColorRef color) {
    background_ = color;
    update();
}

void CXLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(background_));
    painter.setFont(font());
    painter.setPen(toQColor(textColor_));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
