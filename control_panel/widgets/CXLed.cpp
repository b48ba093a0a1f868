#include "CXLed.h"

#include "ResourcePicture.h"

#include <QPainter>

CXLed::CXLed(QWidget* parent) : QLabel(parent) {
    connect(&blinkTimer, &QTimer::timeout, this, &CXLed::OnTimer);
}

void CXLed::SetIcons(int litId, int litWidth, int litHeight, int darkId, int darkWidth, int darkHeight) {
    litPicture = LoadIconPicture(litId, litWidth, litHeight);
    darkPicture = QPixmap();
    if (darkId != 0) {
        darkPicture = LoadIconPicture(darkId, darkWidth, darkHeight);
        nState = 0;
    }
    updateGeometry();
    update();
}

void CXLed::SetState(int state) {
    if (state == nState)
        return;
    nState = state;
    update();
}

QSize CXLed::sizeHint() const {
    if (litPicture.isNull() && darkPicture.isNull())
        return QLabel::sizeHint();
    return litPicture.size().expandedTo(darkPicture.size());
}

void CXLed::StartBlink(int intervalMs) {
    blinkTimer.start(intervalMs);
}

void CXLed::OnTimer() {
    if (nState != 1)
        return;
    nBlinkPhase ^= 1;
    update();
}

void CXLed::paintEvent(QPaintEvent*) {
    const QPixmap& picture = nState == 1 && nBlinkPhase == 0 ? litPicture : darkPicture;
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}
