/*
 * Draws the button in two steps: the style paints an empty button, then paintEvent() places icon
 * and caption itself. sizeHint() and paintEvent() use the same three measures and must change
 * together, or the caption no longer fits. The enter and leave events only flip hovered_ and ask
 * for a repaint, which picks the colour.
 */
#include "window/CButtonST.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kIconSide = 24;
constexpr int kGap = 4;
constexpr int kMargin = 6;

} // namespace

CButtonST::CButtonST(const QIcon& icon, const QString& caption, IconPlace place, QWidget* owner)
    : QPushButton(icon, caption, owner), place_(place) {
    setIconSize({kIconSide, kIconSide});
    // Inside a dialog, an auto-default button would answer Enter whenever it has the focus.
    setAutoDefault(false);
}

QColor CButtonST::captionColor() const {
    return hovered_ ? kHoverColor : palette().color(QPalette::ButtonText);
}

QSize CButtonST::sizeHint() const {
    // Measured with the mnemonic flag, as in paintEvent(), so the ampersand of a shortcut adds no
    // width.
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    if (place_ == IconPlace::above)
        return {std::max(caption.width(), kIconSide) + 2 * kMargin,
                kIconSide + kGap + caption.height() + 2 * kMargin};
    return {kIconSide + kGap + caption.width() + 2 * kMargin,
            std::max(caption.height(), kIconSide) + 2 * kMargin};
}

void CButtonST::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the local option loses text and icon, so the style does not draw them a second time
    // under the ones painted below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    QRect iconRect, textRect;
    if (place_ == IconPlace::above) {
        // Centres icon, gap and caption as one block. At a height of 76 the area is 64 high, so a
        // 16 high caption gives top = 6 + (64 - 24 - 4 - 16) / 2 = 16.
        const int top = area.top() + (area.height() - kIconSide - kGap - textSize.height()) / 2;
        iconRect = QRect(area.center().x() - kIconSide / 2, top, kIconSide, kIconSide);
        textRect = QRect(area.left(), top + kIconSide + kGap, area.width(), textSize.height());
    } else {
        const int left = area.left() + (area.width() - kIconSide - kGap - textSize.width()) / 2;
        iconRect = QRect(left, area.center().y() - kIconSide / 2, kIconSide, kIconSide);
        textRect = QRect(left + kIconSide + kGap, area.top(), textSize.width() + 1, area.height());
    }
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    icon().paint(&painter, iconRect, Qt::AlignCenter, mode);
    // The enabled state is tested first, since captionColor() stays red for a button disabled
    // under the pointer.
    painter.setPen(isEnabled() ? captionColor() : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void CButtonST::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void CButtonST::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QPushButton::leaveEvent(event);
}
