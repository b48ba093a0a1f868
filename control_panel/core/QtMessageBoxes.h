#pragma once

#include "IMessageBoxes.h"

// The real boxes: a modal QMessageBox with the given caption, text, icon, buttons and default button.
class QtMessageBoxes : public IMessageBoxes {
public:
    QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override;
};
