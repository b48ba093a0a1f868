#pragma once
// How the archive writer tells the user of a lost record or a failed file. The writer never waits for an
// answer; a program with windows shows a box (ArchiveAlertBoxes), one without writes a line.

#include <QString>

class IArchiveAlerts {
public:
    enum class Severity { Warning, Critical };

    virtual ~IArchiveAlerts() = default;
    virtual void alert(const QString& caption, const QString& text, Severity severity) = 0;
};
