#pragma once
// The open and save dialogs of configuration files, asked through this interface so that tests give the
// answers. Both return the chosen full path, or an empty text when the user cancelled.

#include <QString>

class QWidget;

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // Proposes `name` (without extension); asks before replacing an existing file.
    virtual QString saveFileName(QWidget* owner, const QString& name) = 0;
    // Accepts only a file that exists.
    virtual QString openFileName(QWidget* owner) = 0;
};
