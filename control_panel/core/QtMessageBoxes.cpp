#include "QtMessageBoxes.h"

#include <QApplication>

QMessageBox::StandardButton QtMessageBoxes::show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) {
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setDefaultButton(defaultButton);
    // A box without an owner (start-up, link errors from a worker) must not hide behind other windows.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, owner == nullptr);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
