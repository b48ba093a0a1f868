#pragma once
// The log-on autostart entry: $XDG_CONFIG_HOME/autostart/CPL_VKP417_Lift.desktop, whose Exec is the
// program's full path. It exists exactly while bAutostart is on, as far as the user's rights allow.

#include <QString>

class IMessageBoxes;

class AutostartEntry {
public:
    enum class Outcome {
        Done,     // the entry is in line with the flag
        NoAccess, // the autostart folder cannot be written (or the entry cannot be removed)
        NotSaved, // the folder is writable but the entry could not be written
    };

    static QString defaultEntryPath();

    AutostartEntry(QString entryPath, QString programPath);

    Outcome apply(bool on) const;

    // apply() with the warning box for each failure (caption "Ошибка", warning icon).
    void bringInLine(bool on, IMessageBoxes& boxes) const;

    // The text of the desktop entry that starts the program at the given path.
    static QByteArray entryText(const QString& programPath);

private:
    Outcome remove() const;
    Outcome write() const;

    QString entryPath_;
    QString programPath_;
};
