/*
 * Takes the journal report's save dialog, adapts it to the export's kind of file and runs it
 * modally; cancelling or an empty selection both come back as no path. Building is separate from
 * running, so the dialog can be had without being shown.
 */
#include "browser/QtExportFileDialog.h"

#include "journal/QtReportDesktop.h"

std::optional<QString> QtExportFileDialog::chooseExportFile(QWidget* owner, const QString& filter,
                                                            const QString& suffix, const QString& suggested) {
    const auto dialog = makeDialog(owner, filter, suffix, suggested);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

std::unique_ptr<QFileDialog> QtExportFileDialog::makeDialog(QWidget* owner, const QString& filter,
                                                            const QString& suffix, const QString& suggested) {
    auto dialog = QtReportDesktop::makeDialog(suggested, owner);
    dialog->setNameFilter(filter);
    dialog->setDefaultSuffix(suffix);
    // Clearing this option makes Qt ask before replacing a file.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}
