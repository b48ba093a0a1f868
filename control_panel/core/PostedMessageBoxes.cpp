/*
 * Queues each box to the thread of context_ and returns defaultButton at once, so the caller never
 * learns which button was really pressed.
 */
#include "PostedMessageBoxes.h"

QMessageBox::StandardButton PostedMessageBoxes::show(const QString& caption, const QString& text,
                                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton) {
    // Caption and text are captured by value because the call runs after this method has returned.
    QMetaObject::invokeMethod(
        &context_, [this, caption, text, icon, buttons, defaultButton] {
            target_.show(caption, text, icon, buttons, defaultButton);
        },
        Qt::QueuedConnection);
    return defaultButton;
}
