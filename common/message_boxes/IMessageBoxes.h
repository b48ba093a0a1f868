#pragma once
// Every message box and question of a program is asked through this interface, so that the program
// shows real boxes and tests give the answers.

#include <QMessageBox>
#include <QString>

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;

    // Shows the box and returns the button that closed it.
    virtual QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) = 0;

    // A box with the single button OK.
    void tell(const QString& caption, const QString& text, QMessageBox::Icon icon) {
        show(caption, text, icon, QMessageBox::Ok, QMessageBox::Ok);
    }
};
