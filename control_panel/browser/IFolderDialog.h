#pragma once
// The choice of another archive folder, asked through this interface so that tests give the answer.

#include <QString>
#include <optional>

class QWidget;

class IFolderDialog {
public:
    virtual ~IFolderDialog() = default;
    // An existing folder, starting at `start`; none when the user cancelled.
    virtual std::optional<QString> chooseFolder(QWidget* owner, const QString& start) = 0;
};
