#include "widgets/CXProgressCtrl.h"

#include "widgets/OpaquePainting.h"
#include "widgets/SunkenEdge.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr BarTone kTones[] = {BarTone::Normal, BarTone::Low, BarTone::High};

// The whole area in one tone's gradient, rows from the top.
QImage gradientImage(QSize size, ColorRef color) {
    QImage image(size, QImage::Format_RGB32);
    for (int row = 0; row < image.height(); ++row) {
        const QRgb pixel = toQColor(gradientColor(color, row, image.height())).rgb();
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        std::fill(line, line + image.width(), pixel);
    }
    return image;
}

} // namespace

CXProgressCtrl::CXProgressCtrl(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    QProgressBar::setRange(0, maximum_);
    showValue();
    attach();
}

void CXProgressCtrl::SetRange(int maximum) {
    ensureAttached();
    if (maximum <= 0 || maximum == maximum_)
        return;
    maximum_ = maximum;
    scale_ = barScale(width(), maximum_);
    QProgressBar::setRange(0, maximum_);
    showValue();
    drawPicture();
    update();
}

void CXProgressCtrl::SetPos(int position) {
    ensureAttached();
    if (position == position_)
        return;
    position_ = position;
    showValue();
    drawPicture();
    update();
}

void CXProgressCtrl::SetMarks(int upperMark, int lowerMark) {
    ensureAttached();
    if (upperMark == upperMark_ && lowerMark == lowerMark_)
        return;
    upperMark_ = upperMark;
    lowerMark_ = lowerMark;
    computeMarkPixels();
    drawPicture();
    update();
}

void CXProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

bool CXProgressCtrl::event(QEvent* event) {
    const bool handled = QProgressBar::event(event);
    paintOpaque(*this, *event); // its picture covers it
    return handled;
}

void CXProgressCtrl::resizeEvent(QResizeEvent* event) {
    QProgressBar::resizeEvent(event);
    ensureAttached();
}

// The panel's windows keep their size, so a new size means the owner has just placed the bar: it measures
// its area then, before any change is drawn.
void CXProgressCtrl::ensureAttached() {
    if (picture_.size() != size())
        attach();
}

// The tones' gradients are drawn once for the area; a change of the bar only copies parts of them.
void CXProgressCtrl::attach() {
    scale_ = barScale(width(), maximum_);
    computeMarkPixels();
    picture_ = QImage(size(), QImage::Format_RGB32);
    for (BarTone tone : kTones)
        toneImages_[int(tone)] = picture_.isNull() ? QImage() : gradientImage(size(), toneColor(tone));
    drawPicture();
}

void CXProgressCtrl::computeMarkPixels() {
    upperMarkPixel_ = valuePixel(upperMark_, scale_);
    lowerMarkPixel_ = valuePixel(lowerMark_, scale_);
}

void CXProgressCtrl::drawPicture() {
    if (picture_.isNull())
        return;
    picture_.fill(toQColor(background_));
    QPainter painter(&picture_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int endPixel = std::min(valuePixel(position_, scale_), picture_.width());
    for (const BarPart& part : barParts(position_, endPixel, upperMark_, lowerMark_, upperMarkPixel_))
        painter.drawImage(part.left, 0, toneImages_[int(part.tone)], part.left, 0, part.right - part.left, -1);
    if (lowerMark_ != 0)
        painter.fillRect(lowerMarkPixel_, 0, 1, picture_.height(), toQColor(lowerMarkColor_));
    if (upperMark_ != 0)
        painter.fillRect(upperMarkPixel_, 0, 1, picture_.height(), toQColor(upperMarkColor_));
    drawSunkenEdge(painter, picture_.rect(), palette());
}

ColorRef CXProgressCtrl::toneColor(BarTone tone) const {
    switch (tone) {
    case BarTone::Low:
        return lowColor_;
    case BarTone::High:
        return highColor_;
    case BarTone::Normal:
        break;
    }
    return normalColor_;
}

void CXProgressCtrl::showValue() {
    // QProgressBar repaints at once on a new value; the bar paints from its picture on the next paint
    // instead, so a poll cycle's many changes cost one paint.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    setValue(std::clamp(position_, 0, maximum_));
    setUpdatesEnabled(updates);
}
