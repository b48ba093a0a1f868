#pragma once

#include "widgets/ColorRef.h"

#include <QLabel>

// Coloured value field of the panel: one line of text centred in a filled area. The text lives in QLabel
// (for the accessibility layer); the label paints the area itself. Text wider than the area is cut at
// both sides. Its area is the one it is given: it never asks a layout for room after its text, so
// nothing around it moves when the value changes. A setter given what the label already shows changes
// nothing and paints nothing; a look is drawn once (`LabelPictures`), then copied.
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

    // One line of the label's font, whatever the text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setFontIfOther(const QFont& face);
    void setColor(ColorRef& field, ColorRef color);

    ColorRef textColor_;
    ColorRef background_;
};
