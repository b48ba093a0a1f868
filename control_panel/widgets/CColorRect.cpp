#include "CColorRect.h"

#include "SunkenEdge.h"

#include <QColorDialog>
#include <QPainter>

namespace {

std::optional<ColorRef> AskColorDialog(QWidget* owner, ColorRef start) {
    const QColor picked = QColorDialog::getColor(ToQColor(start), owner);
    if (!picked.isValid())
        return std::nullopt;
    return ToColorRef(picked);
}

} // namespace

CColorRect::CColorRect(QWidget* parent) : QLabel(parent), picker(AskColorDialog) {}

bool CColorRect::PickColor() {
    const std::optional<ColorRef> picked = picker(this, crColor);
    if (!picked)
        return false;
    SetColor(*picked);
    return true;
}

void CColorRect::SetColor(ColorRef color) {
    crColor = color;
    update();
}

void CColorRect::SetPicker(Picker newPicker) {
    picker = std::move(newPicker);
}

void CColorRect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(crColor));
    DrawSunkenEdge(painter, rect(), palette());
}
