/*
 * Paints one of two pixmaps, chosen by the state and the blink phase. SetIcons and SetState set
 * the state, onTimer flips the phase, and paintEvent reads both. Each change of state also renews
 * the accessible description; a blink step does not, since the lamp still counts as lit.
 */
#include "widgets/CXLed.h"

#include "resources/PanelStrings.h"
#include "widgets/ResourcePicture.h"

#include <QPainter>

CXLed::CXLed(QWidget* parent) : QLabel(parent) {
    connect(&blinkTimer_, &QTimer::timeout, this, &CXLed::onTimer);
    describeState();
}

void CXLed::describeState() {
    setAccessibleDescription(state_ == 1 ? PanelText::lampLit : PanelText::lampDark);
}

// The pictures are loaded only when they differ from those held, so the same pictures again (the activity
// control is given its picture at every change of the link) cost nothing and paint nothing.
void CXLed::SetIcons(int litId, int litWidth, int litHeight, int darkId, int darkWidth, int darkHeight) {
    const Pictures pictures{litId, QSize(litWidth, litHeight), darkId, QSize(darkWidth, darkHeight)};
    const bool newPictures = pictures != pictures_;
    if (newPictures) {
        pictures_ = pictures;
        litPicture_ = loadIconPicture(litId, litWidth, litHeight);
        darkPicture_ = darkId != 0 ? loadIconPicture(darkId, darkWidth, darkHeight) : QPixmap();
        // sizeHint depends on the pictures, so the layout has to ask for it again.
        updateGeometry();
    }
    // Tested apart from the pictures: repeating the same icons on a lit lamp loads nothing but
    // still switches it off.
    const bool darkened = darkId != 0 && state_ != 0;
    if (darkened) {
        state_ = 0;
        describeState();
    }
    if (newPictures || darkened)
        update();
}

void CXLed::SetState(int state) {
    if (state == state_)
        return;
    state_ = state;
    describeState();
    update();
}

QSize CXLed::sizeHint() const {
    if (litPicture_.isNull() && darkPicture_.isNull())
        return QLabel::sizeHint();
    return litPicture_.size().expandedTo(darkPicture_.size());
}

void CXLed::startBlink(int intervalMs) {
    blinkTimer_.start(intervalMs);
}

void CXLed::onTimer() {
    if (state_ != 1)
        return;
    blinkPhase_ ^= 1;
    update();
}

void CXLed::paintEvent(QPaintEvent*) {
    // The dark picture serves both a state other than 1 and the second half of a blink; when it is
    // null, nothing is drawn.
    const QPixmap& picture = state_ == 1 && blinkPhase_ == 0 ? litPicture_ : darkPicture_;
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}
