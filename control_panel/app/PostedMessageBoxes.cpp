/*
 * Queues each message box as a task and answers at once with the default button; the captured
 * copies keep the texts alive until it runs.
 */
#include "app/PostedMessageBoxes.h"

QMessageBox::StandardButton PostedMessageBoxes::show(const QString& caption, const QString& text,
                                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton) {
    tasks_.post([this, caption, text, icon, buttons, defaultButton] {
        target_.show(caption, text, icon, buttons, defaultButton);
    });
    return defaultButton;
}
