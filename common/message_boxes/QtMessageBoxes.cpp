/*
 * Builds and runs the message boxes. show() parents the box to the active window and blocks until
 * it is answered, while makeBox() only prepares it, so a box can be examined without being run.
 */
#include "QtMessageBoxes.h"

#include "MessageBoxStrings.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

// The programs speak Russian also on the standard buttons.
void nameButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const QString*> names[] = {
        {QMessageBox::Yes, &MessageBoxText::buttonYes},
        {QMessageBox::No, &MessageBoxText::buttonNo},
        {QMessageBox::Ok, &MessageBoxText::buttonOk},
        {QMessageBox::Cancel, &MessageBoxText::buttonCancel},
    };
    // button() returns null for a button the box does not have, so each box renames only its own.
    for (const auto& [which, name] : names)
        if (QAbstractButton* button = box.button(which))
            button->setText(*name);
}

} // namespace

std::unique_ptr<QMessageBox> QtMessageBoxes::makeBox(const QString& caption, const QString& text,
                                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton, QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, owner);
    // The default button is looked up among those already in the box, so one missing from
    // `buttons` has no effect.
    box->setDefaultButton(defaultButton);
    nameButtons(*box);
    // A box without an owner (start-up, link errors from a worker) must not hide behind other windows.
    box->setWindowFlag(Qt::WindowStaysOnTopHint, owner == nullptr);
    return box;
}

QMessageBox::StandardButton QtMessageBoxes::show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) {
    const auto box = makeBox(caption, text, icon, buttons, defaultButton, QApplication::activeWindow());
    // With standard buttons only, exec() returns the StandardButton value of the one that closed
    // the box, which makes the cast valid.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}
