#pragma once

#include "BarGeometry.h"
#include "ColorRef.h"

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

    int GetPos() const { return nPosition; }
    int GetRangeMax() const { return nMaximum; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnsureAttached();
    void Attach();
    void ComputeMarkPixels();
    void DrawPicture();
    ColorRef ToneColor(BarTone tone) const;
    void ShowValue();

    int nMaximum = 100;
    int nPosition = 0;
    float scale = 1.0f;
    int nUpperMark = 0;
    int nLowerMark = 0;
    int nUpperMarkPixel = 0;
    int nLowerMarkPixel = 0;
    ColorRef crBackground = MakeColorRef(208, 209, 193);
    ColorRef crNormal = MakeColorRef(89, 219, 75);
    ColorRef crLow = MakeColorRef(255, 255, 0);
    ColorRef crHigh = MakeColorRef(255, 255, 0);
    ColorRef crLowerMark = MakeColorRef(255, 0, 0);
    ColorRef crUpperMark = MakeColorRef(255, 0, 0);
    QImage picture;
};
