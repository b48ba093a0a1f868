#pragma once

#include "widgets/ColorRef.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

// Push button that shows only an icon on a plain background: the icon moves one pixel up-left while the
// pointer is over it and one pixel down-right while pressed, and is greyed while the button is disabled.
// It may carry a tooltip that shows after the pointer rests on it for 700 ms. The drawing is kept in an
// off-screen picture; painting only copies it. The caption, if any, stays in QPushButton for the
// accessibility layer and is not drawn.
class CIconButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kTooltipDelayMs = 700;

    // Where the button puts its icon: centred; one pixel left and up while hovered; one pixel right and
    // down while pressed (pressing wins over hovering). Halves truncate toward zero.
    static QPoint iconOrigin(QSize area, QSize icon, bool pressed, bool hover);

    explicit CIconButton(QWidget* parent = nullptr);

    // The icon by resource number at the given size; id 0 leaves the button without icon.
    void SetIcon(int id, int width, int height);
    // The tip shown while the pointer rests on the button; an empty text shows no tip.
    void SetTooltip(const QString& text);
    void SetBkColor(ColorRef color);
    // Draws the picture anew from the current state.
    void Redraw();
    // The cursor shown over the button, by cursor resource number.
    void SetButtonCursor(int cursorId);

    bool isPressed() const { return pressed_; }
    bool isHover() const { return hover_; }
    // The tooltip's delay timer; none before the first SetTooltip.
    const QTimer* tooltipTimer() const { return tooltipTimer_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setLook(bool pressed, bool hover);
    void restartTooltip(QPoint position);
    void hideTooltip();
    void showTooltip();

    // What SetIcon was last given.
    struct IconKey {
        int id = 0;
        QSize size;
        bool operator==(const IconKey&) const = default;
    };

    bool pressed_ = false;
    bool hover_ = false;
    ColorRef background_ = makeColorRef(255, 255, 255);
    IconKey iconKey_;
    QPixmap icon_;
    QImage picture_;
    QTimer* tooltipTimer_ = nullptr;
    QString tooltip_;
    QPoint tooltipPosition_;
};
