#include "CIconButton.h"

#include "IconPlacement.h"
#include "ResourcePicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

namespace {

// The tip appears below the pointer, clear of the cursor picture.
constexpr QPoint kTooltipOffset(0, 20);

} // namespace

CIconButton::CIconButton(QWidget* parent) : QPushButton(parent) {
    setMouseTracking(true);
    setFlat(true);
    Redraw();
}

void CIconButton::SetIcon(int id, int width, int height) {
    icon = LoadIconPicture(id, width, height);
    Redraw();
    update();
}

void CIconButton::SetTooltip(const QString& text) {
    wTooltip = text;
    if (!tooltipTimer) {
        tooltipTimer = new QTimer(this);
        tooltipTimer->setSingleShot(true);
        tooltipTimer->setInterval(kTooltipDelayMs);
        connect(tooltipTimer, &QTimer::timeout, this, &CIconButton::ShowTooltip);
    }
    setAccessibleDescription(text);
    if (QToolTip::isVisible() && underMouse())
        ShowTooltip();
}

void CIconButton::SetBkColor(ColorRef color) {
    crBackground = color;
    Redraw();
}

void CIconButton::Redraw() {
    picture = QImage(size(), QImage::Format_RGB32);
    if (picture.isNull())
        return;
    picture.fill(ToQColor(crBackground));
    if (!icon.isNull()) {
        QPainter painter(&picture);
        const QPoint origin = IconOrigin(picture.size(), icon.size(), bPressed, bHover);
        if (isEnabled()) {
            painter.drawPixmap(origin, icon);
        } else {
            QStyleOption option;
            option.initFrom(this);
            painter.drawPixmap(origin, style()->generatedIconPixmap(QIcon::Disabled, icon, &option));
        }
    }
    update();
}

void CIconButton::SetButtonCursor(int cursorId) {
    setCursor(LoadResourceCursor(cursorId));
}

void CIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void CIconButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    Redraw();
}

void CIconButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        HideTooltip();
        SetLook(true, bHover);
    }
    QPushButton::mousePressEvent(event);
}

void CIconButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        SetLook(true, bHover);
    QPushButton::mouseDoubleClickEvent(event);
}

void CIconButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        SetLook(false, bHover);
    QPushButton::mouseReleaseEvent(event);
}

void CIconButton::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        SetLook(true, false);
    } else if (event->buttons() == Qt::NoButton) {
        SetLook(false, true);
        RestartTooltip(event->position().toPoint());
    }
    QPushButton::mouseMoveEvent(event);
}

void CIconButton::leaveEvent(QEvent* event) {
    HideTooltip();
    SetLook(false, false);
    QPushButton::leaveEvent(event);
}

void CIconButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Redraw();
}

void CIconButton::SetLook(bool pressed, bool hover) {
    if (pressed == bPressed && hover == bHover)
        return;
    bPressed = pressed;
    bHover = hover;
    Redraw();
}

void CIconButton::RestartTooltip(QPoint position) {
    if (!tooltipTimer || wTooltip.isEmpty())
        return;
    tooltipPosition = position;
    if (!QToolTip::isVisible())
        tooltipTimer->start();
}

void CIconButton::HideTooltip() {
    if (!tooltipTimer)
        return;
    tooltipTimer->stop();
    QToolTip::hideText();
}

void CIconButton::ShowTooltip() {
    if (wTooltip.isEmpty())
        return;
    QToolTip::showText(mapToGlobal(tooltipPosition + kTooltipOffset), wTooltip, this, rect());
}
