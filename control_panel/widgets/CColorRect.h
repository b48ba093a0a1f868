#pragma once

#include "widgets/ColorRef.h"

#include <QLabel>
#include <functional>
#include <optional>

// Colour swatch: a filled area with a sunken frame; PickColor lets the user choose its colour. The colour
// is its accessible description ("#rrggbb").
class CColorRect : public QLabel {
    Q_OBJECT
public:
    // Asks the user for a colour, starting at the given one; nothing when the user cancels.
    using Picker = std::function<std::optional<ColorRef>(QWidget* owner, ColorRef start)>;

    explicit CColorRect(QWidget* parent = nullptr);

    // Opens the colour picker; true and the new colour on OK, false and the colour kept otherwise.
    bool PickColor();
    void SetColor(ColorRef color);
    ColorRef GetColor() const { return color_; }

    // The platform's colour dialog unless another picker is given (tests answer without a modal dialog).
    void setPicker(Picker picker);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void describeColor();

    ColorRef color_ = 0;
    Picker picker_;
};
