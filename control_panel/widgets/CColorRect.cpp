/*
 * Shows one colour as a framed swatch and lets a replaceable picker change it. PickColor passes
 * the current colour to the picker and hands an accepted one to SetColor, which keeps the
 * accessible description and the painted area in step with it.
 */
#include "widgets/CColorRect.h"

#include "widgets/OpaquePainting.h"
#include "widgets/SunkenEdge.h"

#include <QColorDialog>
#include <QPainter>

namespace {

std::optional<ColorRef> askColorDialog(QWidget* owner, ColorRef start) {
    const QColor picked = QColorDialog::getColor(toQColor(start), owner);
    // A cancelled dialog returns an invalid QColor.
    if (!picked.isValid())
        return std::nullopt;
    return toColorRef(picked);
}

} // namespace

CColorRect::CColorRect(QWidget* parent) : QLabel(parent), picker_(askColorDialog) {
    // SetColor returns early for the initial colour 0, so the description has to be set here.
    describeColor();
}

bool CColorRect::PickColor() {
    const std::optional<ColorRef> picked = picker_(this, color_);
    if (!picked)
        return false;
    SetColor(*picked);
    return true;
}

void CColorRect::SetColor(ColorRef color) {
    if (color == color_)
        return;
    color_ = color;
    describeColor();
    update();
}

void CColorRect::describeColor() {
    setAccessibleDescription(toQColor(color_).name());
}

void CColorRect::setPicker(Picker newPicker) {
    picker_ = std::move(newPicker);
}

bool CColorRect::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    paintOpaque(*this, *event); // the swatch fills its whole area
    return handled;
}

void CColorRect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(color_));
    // Drawn after the fill, which would otherwise cover the edge.
    drawSunkenEdge(painter, rect(), palette());
}
