#pragma once
// The real choice of an export's file: the journal report's save dialog (Qt's own, captioned in Russian)
// with the export's kind of file, asking before an existing file is replaced.

#include "browser/IExportFileDialog.h"

#include <QFileDialog>
#include <memory>

class QtExportFileDialog : public IExportFileDialog {
public:
    std::optional<QString> chooseExportFile(QWidget* owner, const QString& filter, const QString& suffix,
                                            const QString& suggested) override;

    // The dialog as chooseExportFile() runs it.
    static std::unique_ptr<QFileDialog> makeDialog(QWidget* owner, const QString& filter, const QString& suffix,
                                                   const QString& suggested);
};
