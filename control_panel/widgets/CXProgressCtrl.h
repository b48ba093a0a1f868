#pragma once

#include "widgets/BarGeometry.h"
#include "widgets/ColorRef.h"

#include <QImage>
#include <QProgressBar>

// Horizontal level bar of the panel: range 0..maximum, up to two limit marks, a colour that tells where the
// value lies, a vertical gradient and a sunken frame. The finished drawing is kept in an off-screen picture,
// redrawn after every change; painting only copies it. The value also sits in QProgressBar (clamped to the
// range) so the accessibility layer reads it.
class CXProgressCtrl : public QProgressBar {
    Q_OBJECT
public:
    explicit CXProgressCtrl(QWidget* parent = nullptr);

    // A new range end; the mark pixels stay where they were until the marks change.
    // A maximum of 0 or less is refused (the bar would have no scale).
    void SetRange(int maximum);
    void SetPos(int position);
    // Upper and lower limit values; 0 means no mark.
    void SetMarks(int upperMark, int lowerMark);

    int getPos() const { return position_; }
    int getRangeMax() const { return maximum_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureAttached();
    void attach();
    void computeMarkPixels();
    void drawPicture();
    ColorRef toneColor(BarTone tone) const;
    void showValue();

    int maximum_ = 100;
    int position_ = 0;
    float scale_ = 1.0f;
    int upperMark_ = 0;
    int lowerMark_ = 0;
    int upperMarkPixel_ = 0;
    int lowerMarkPixel_ = 0;
    ColorRef background_ = makeColorRef(208, 209, 193);
    ColorRef normalColor_ = makeColorRef(89, 219, 75);
    ColorRef lowColor_ = makeColorRef(255, 255, 0);
    ColorRef highColor_ = makeColorRef(255, 255, 0);
    ColorRef lowerMarkColor_ = makeColorRef(255, 0, 0);
    ColorRef upperMarkColor_ = makeColorRef(255, 0, 0);
    QImage toneImages_[3]; // by BarTone, the size of the area
    QImage picture_;
};
