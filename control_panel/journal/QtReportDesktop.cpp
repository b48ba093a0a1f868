/*
 * Asks for the report's file name with a save dialog and opens a finished report with the program
 * the desktop has for it. makeDialog() only builds the dialog; chooseReportFile() runs it and
 * waits for the user.
 */
#include "journal/QtReportDesktop.h"

#include "resources/PanelStrings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

std::optional<QString> QtReportDesktop::chooseReportFile(const QString& suggested) {
    const auto dialog = makeDialog(suggested, owner_);
    // Cancelling and an empty selection both give nullopt, so constFirst() below has an element to
    // take.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

void QtReportDesktop::openReport(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

QString QtReportDesktop::startFolder() {
    // Qt may name a folder that does not exist, or none, so the path counts only when it is a
    // folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

std::unique_ptr<QFileDialog> QtReportDesktop::makeDialog(const QString& suggested, QWidget* owner) {
    auto dialog = std::make_unique<QFileDialog>(owner, PanelText::journalSaveCaption);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(PanelText::journalFileFilter);
    dialog->setDefaultSuffix(PanelText::journalFileSuffix);
    // The read-out asks about an existing file itself, with the panel's texts.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const QFileInfo file(suggested);
    // A full path reopens in its own folder, while a bare name has no folder to give.
    dialog->setDirectory(file.isAbsolute() ? file.absolutePath() : startFolder());
    dialog->selectFile(file.fileName());
    dialog->setLabelText(QFileDialog::LookIn, PanelText::journalSaveFolderLabel);
    dialog->setLabelText(QFileDialog::FileName, PanelText::journalSaveNameLabel);
    dialog->setLabelText(QFileDialog::FileType, PanelText::journalSaveTypeLabel);
    dialog->setLabelText(QFileDialog::Accept, PanelText::journalSaveButton);
    dialog->setLabelText(QFileDialog::Reject, PanelText::buttonCancel);
    return dialog;
}
