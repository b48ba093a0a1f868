#pragma once

#include "ColorRef.h"

#include <QLabel>

// Coloured value field of the panel: one line of text centred in a filled area. The text lives in QLabel
// (for the accessibility layer); the label paints the area itself. Text wider than the area is cut at
// both sides.
class CXLabel : public QLabel {
    Q_OBJECT
public:
    explicit CXLabel(QWidget* parent = nullptr);
    explicit CXLabel(const QString& text, QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetFontSize(int points);
    void SetBold();
    void SetTextColor(ColorRef color);
    void SetBkColor(ColorRef color);

    ColorRef getTextColor() const { return textColor_; }
    ColorRef getBkColor() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef textColor_;
    ColorRef background_;
};
