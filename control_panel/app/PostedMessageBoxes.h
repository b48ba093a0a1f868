#pragma once
// Message boxes of a worker that must not wait for a person (the archive writer): each box is posted to
// the GUI thread and shown there by the program's boxes; the worker goes on at once, as if the default
// button had been pressed, through the worker's task queue, so the boxes keep their place among its other
// work for the GUI thread. Boxes still waiting when the queue dies are dropped.

#include "GuiTaskQueue.h"
#include "IMessageBoxes.h"

class PostedMessageBoxes : public IMessageBoxes {
public:
    PostedMessageBoxes(IMessageBoxes& target, GuiTaskQueue& tasks) : target_(target), tasks_(tasks) {}

    QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override;

private:
    IMessageBoxes& target_;
    GuiTaskQueue& tasks_;
};
