/*
 * Runs one modal file dialog for both saving and opening; the public methods differ only in the
 * accept mode and the proposed name. An empty string tells the caller that nothing was chosen.
 */
#include "files/QtFileDialogs.h"

#include "resources/ConfiguratorStrings.h"

#include <QFileDialog>

namespace {

QString ask(QWidget* owner, QFileDialog::AcceptMode mode, const QString& name) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(mode);
    // Opening demands a file that exists; saving must also accept a name not yet on disk.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(ConfiguratorText::fileFilter);
    dialog.setDefaultSuffix(ConfiguratorText::fileExtension);
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtFileDialogs::saveFileName(QWidget* owner, const QString& name) {
    return ask(owner, QFileDialog::AcceptSave, name);
}

QString QtFileDialogs::openFileName(QWidget* owner) {
    return ask(owner, QFileDialog::AcceptOpen, QString());
}
