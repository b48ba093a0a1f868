#pragma once
// The real open and save dialogs: filter "Файлы TCF" (*.tcf), default extension "tcf".

#include "files/IFileDialogs.h"

class QtFileDialogs : public IFileDialogs {
public:
    QString saveFileName(QWidget* owner, const QString& name) override;
    QString openFileName(QWidget* owner) override;
};
