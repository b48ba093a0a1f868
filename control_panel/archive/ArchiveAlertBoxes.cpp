/*
 * Passes alerts on to the message boxes, with every severity but Critical shown as a warning.
 */
#include "ArchiveAlertBoxes.h"

#include "IMessageBoxes.h"

void ArchiveAlertBoxes::alert(const QString& caption, const QString& text, Severity severity) {
    boxes_.tell(caption, text, severity == Severity::Critical ? QMessageBox::Critical : QMessageBox::Warning);
}
