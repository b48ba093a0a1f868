#pragma once
// The choice of the file an export is saved into, asked through this interface so that tests give the
// answer.

#include <QString>
#include <optional>

class QWidget;

class IExportFileDialog {
public:
    virtual ~IExportFileDialog() = default;
    // A path to save into (the dialog asks before an existing file is replaced), starting at `suggested`;
    // `filter` names the one kind of file, `suffix` is added to a name without one. None when cancelled.
    virtual std::optional<QString> chooseExportFile(QWidget* owner, const QString& filter, const QString& suffix,
                                                    const QString& suggested) = 0;
};
