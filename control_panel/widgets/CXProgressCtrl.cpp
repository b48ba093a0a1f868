#include "CXProgressCtrl.h"

#include "SunkenEdge.h"

#include <QPainter>
#include <algorithm>

namespace {

void FillPart(QImage& image, int left, int right, ColorRef color) {
    QPainter painter(&image);
    for (int row = 0; row < image.height(); ++row)
        painter.fillRect(left, row, right - left, 1, ToQColor(GradientColor(color, row, image.height())));
}

} // namespace

CXProgressCtrl::CXProgressCtrl(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    QProgressBar::setRange(0, nMaximum);
    ShowValue();
    Attach();
}

void CXProgressCtrl::SetRange(int maximum) {
    EnsureAttached();
    if (maximum <= 0 || maximum == nMaximum)
        return;
    nMaximum = maximum;
    scale = BarScale(width(), nMaximum);
    QProgressBar::setRange(0, nMaximum);
    ShowValue();
    DrawPicture();
    update();
}

void CXProgressCtrl::SetPos(int position) {
    EnsureAttached();
    if (position == nPosition)
        return;
    nPosition = position;
    ShowValue();
    DrawPicture();
    update();
}

void CXProgressCtrl::SetMarks(int upperMark, int lowerMark) {
    EnsureAttached();
    if (upperMark == nUpperMark && lowerMark == nLowerMark)
        return;
    nUpperMark = upperMark;
    nLowerMark = lowerMark;
    ComputeMarkPixels();
    DrawPicture();
    update();
}

void CXProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void CXProgressCtrl::resizeEvent(QResizeEvent* event) {
    QProgressBar::resizeEvent(event);
    EnsureAttached();
}

// The panel's windows keep their size, so a new size means the owner has just placed the bar: it measures
// its area then, before any change is drawn.
void CXProgressCtrl::EnsureAttached() {
    if (picture.size() != size())
        Attach();
}

void CXProgressCtrl::Attach() {
    scale = BarScale(width(), nMaximum);
    ComputeMarkPixels();
    DrawPicture();
}

void CXProgressCtrl::ComputeMarkPixels() {
    nUpperMarkPixel = ValuePixel(nUpperMark, scale);
    nLowerMarkPixel = ValuePixel(nLowerMark, scale);
}

void CXProgressCtrl::DrawPicture() {
    picture = QImage(size(), QImage::Format_RGB32);
    if (picture.isNull())
        return;
    picture.fill(ToQColor(crBackground));
    const int endPixel = std::min(ValuePixel(nPosition, scale), picture.width());
    for (const BarPart& part : BarParts(nPosition, endPixel, nUpperMark, nLowerMark, nUpperMarkPixel))
        FillPart(picture, part.left, part.right, ToneColor(part.tone));
    QPainter painter(&picture);
    if (nLowerMark != 0)
        painter.fillRect(nLowerMarkPixel, 0, 1, picture.height(), ToQColor(crLowerMark));
    if (nUpperMark != 0)
        painter.fillRect(nUpperMarkPixel, 0, 1, picture.height(), ToQColor(crUpperMark));
    DrawSunkenEdge(painter, picture.rect(), palette());
}

ColorRef CXProgressCtrl::ToneColor(BarTone tone) const {
    switch (tone) {
    case BarTone::Low:
        return crLow;
    case BarTone::High:
        return crHigh;
    case BarTone::Normal:
        break;
    }
    return crNormal;
}

void CXProgressCtrl::ShowValue() {
    setValue(std::clamp(nPosition, 0, nMaximum));
}
