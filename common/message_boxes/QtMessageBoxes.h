#pragma once

#include "IMessageBoxes.h"

#include <memory>

// The real boxes: a modal QMessageBox with the given caption, text, icon, buttons and default button.
class QtMessageBoxes : public IMessageBoxes {
public:
    QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override;

    // The box as show() runs it.
    static std::unique_ptr<QMessageBox> makeBox(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton, QWidget* owner);
};
