/*
 * Draws a flat icon button through an off-screen picture. Changes of icon, colour, size, enabled
 * state or mouse look end in Redraw, which renders a new picture and asks for a paint only if it
 * differs; paintEvent just copies it. The tooltip runs apart from the drawing: a move with no
 * button held restarts a single-shot timer whose timeout shows the text, while a left press or
 * leaving the button stops it.
 */
#include "widgets/CIconButton.h"

#include "widgets/OpaquePainting.h"
#include "widgets/ResourcePicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

namespace {

// The tip appears below the pointer, clear of the cursor picture.
constexpr QPoint kTooltipOffset(0, 20);

} // namespace

CIconButton::CIconButton(QWidget* parent) : QPushButton(parent) {
    // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent would
    // neither set the hover look nor start the tooltip delay.
    setMouseTracking(true);
    setFlat(true);
    Redraw();
}

void CIconButton::SetIcon(int id, int width, int height) {
    const IconKey key{id, QSize(width, height)};
    if (key == iconKey_)
        return;
    iconKey_ = key;
    icon_ = loadIconPicture(id, width, height);
    Redraw();
}

void CIconButton::SetTooltip(const QString& text) {
    tooltip_ = text;
    // The timer is made once, on the first call, so a null pointer also tells restartTooltip and
    // hideTooltip that there is nothing to do.
    if (!tooltipTimer_) {
        tooltipTimer_ = new QTimer(this);
        tooltipTimer_->setSingleShot(true);
        tooltipTimer_->setInterval(kTooltipDelayMs);
        connect(tooltipTimer_, &QTimer::timeout, this, &CIconButton::showTooltip);
    }
    setAccessibleDescription(text);
    // QToolTip's visibility is application-wide, so underMouse keeps this button from replacing a
    // tip shown for another widget.
    if (QToolTip::isVisible() && underMouse())
        showTooltip();
}

void CIconButton::SetBkColor(ColorRef color) {
    if (color == background_)
        return;
    background_ = color;
    Redraw();
}

// A picture equal to the one shown (the owner's Redraw after the same colour) paints nothing.
void CIconButton::Redraw() {
    QImage picture(size(), QImage::Format_RGB32);
    // A button of zero width or height gives a null image; the old picture stays until a later
    // Redraw finds a real size.
    if (picture.isNull())
        return;
    picture.fill(toQColor(background_));
    if (!icon_.isNull()) {
        QPainter painter(&picture);
        const QPoint origin = iconOrigin(picture.size(), icon_.size(), pressed_, hover_);
        if (isEnabled()) {
            painter.drawPixmap(origin, icon_);
        } else {
            QStyleOption option;
            option.initFrom(this);
            painter.drawPixmap(origin, style()->generatedIconPixmap(QIcon::Disabled, icon_, &option));
        }
    }
    if (picture == picture_)
        return;
    picture_ = picture;
    update();
}

void CIconButton::SetButtonCursor(int cursorId) {
    setCursor(loadResourceCursor(cursorId));
}

bool CIconButton::event(QEvent* event) {
    const bool handled = QPushButton::event(event);
    paintOpaque(*this, *event); // its picture covers it
    return handled;
}

void CIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void CIconButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    // paintEvent copies without scaling, so the picture must be redrawn at the new size.
    Redraw();
}

void CIconButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        hideTooltip();
        setLook(true, hover_);
    }
    QPushButton::mousePressEvent(event);
}

void CIconButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        setLook(true, hover_);
    QPushButton::mouseDoubleClickEvent(event);
}

void CIconButton::mouseReleaseEvent(QMouseEvent* event) {
    // Hover is kept, so a plain click returns to the raised icon; after a drag it is already false
    // and the icon rests centred until the next move.
    if (event->button() == Qt::LeftButton)
        setLook(false, hover_);
    QPushButton::mouseReleaseEvent(event);
}

void CIconButton::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        setLook(true, false);
    } else if (event->buttons() == Qt::NoButton) {
        setLook(false, true);
        restartTooltip(event->position().toPoint());
    }
    QPushButton::mouseMoveEvent(event);
}

void CIconButton::leaveEvent(QEvent* event) {
    hideTooltip();
    setLook(false, false);
    QPushButton::leaveEvent(event);
}

void CIconButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Redraw();
}

void CIconButton::setLook(bool pressed, bool hover) {
    if (pressed == pressed_ && hover == hover_)
        return;
    pressed_ = pressed;
    hover_ = hover;
    Redraw();
}

void CIconButton::restartTooltip(QPoint position) {
    if (!tooltipTimer_ || tooltip_.isEmpty())
        return;
    tooltipPosition_ = position;
    // Starting a running timer begins the delay again, so it counts from the last move.
    if (!QToolTip::isVisible())
        tooltipTimer_->start();
}

void CIconButton::hideTooltip() {
    if (!tooltipTimer_)
        return;
    tooltipTimer_->stop();
    QToolTip::hideText();
}

void CIconButton::showTooltip() {
    if (tooltip_.isEmpty())
        return;
    QToolTip::showText(mapToGlobal(tooltipPosition_ + kTooltipOffset), tooltip_, this, rect());
}

QPoint CIconButton::iconOrigin(QSize area, QSize icon, bool pressed, bool hover) {
    // The shift is halved below with the rest: for an area of 32 and an icon of 16, the offset is
    // 8 at rest, 9 pressed and 7 hovered.
    const int shift = pressed ? 2 : hover ? -2 : 0;
    return {(area.width() - icon.width() + shift) / 2, (area.height() - icon.height() + shift) / 2};
}
