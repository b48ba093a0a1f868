#pragma once
// The main window's command button: an icon above or beside the caption, and a caption that turns red
// while the pointer is over the button. Text and icon stay in the QPushButton for the accessibility layer.

#include <QColor>
#include <QPushButton>

class CButtonST : public QPushButton {
    Q_OBJECT
public:
    enum class IconPlace { above, beside };
    static constexpr QColor kHoverColor{255, 0, 0};

    CButtonST(const QIcon& icon, const QString& caption, IconPlace place, QWidget* owner = nullptr);

    IconPlace iconPlace() const { return place_; }
    // The caption's colour now: red while the pointer is over the button.
    QColor captionColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    IconPlace place_;
    bool hovered_ = false;
};
