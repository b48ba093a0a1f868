#pragma once
// Message boxes of a worker that must not wait for a person (the archive writer): each box is posted to
// the GUI thread and shown there by the program's boxes; the worker goes on at once, as if the default
// button had been pressed. Boxes still waiting in the queue when this object dies are dropped.

#include "IMessageBoxes.h"

#include <QObject>

class PostedMessageBoxes : public IMessageBoxes {
public:
    // Create it on the GUI thread.
    explicit PostedMessageBoxes(IMessageBoxes& target) : target_(target) {}

    QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override;

private:
    IMessageBoxes& target_;
    QObject context_; // lives on the GUI thread
};
