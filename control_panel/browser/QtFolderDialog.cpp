/*
 * Runs Qt's modal folder dialog and turns the empty string it returns on cancelling into an empty
 * optional.
 */
#include "browser/QtFolderDialog.h"

#include "resources/PanelStrings.h"

#include <QFileDialog>

std::optional<QString> QtFolderDialog::chooseFolder(QWidget* owner, const QString& start) {
    const QString folder =
        QFileDialog::getExistingDirectory(owner, PanelText::browserFolderDialogCaption, start);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}
