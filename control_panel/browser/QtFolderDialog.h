#pragma once
// The real choice of a folder: Qt's own folder dialog, captioned in Russian.

#include "browser/IFolderDialog.h"

class QtFolderDialog : public IFolderDialog {
public:
    std::optional<QString> chooseFolder(QWidget* owner, const QString& start) override;
};
